// sterex-render: renders a stereogram without a window, with the same row computation as
// the program's "&Go!", on all cores.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/scene_settings.h"
#include "default_pattern.h"
#include "image/dib.h"
#include "image/dibfile.h"
#include "options.h"
#include "picture_output.h"
#include "platform/kernel/kernel.h"
#include "progress_bar.h"
#include "render/batch_driver.h"
#include "render/picture_rows.h"
#include "surface/surface_functions.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct DibDeleter {
  void operator()(BYTE* dib) const {
    if (dib != nullptr) DibFree(dib);
  }
};
using Dib = std::unique_ptr<BYTE, DibDeleter>;

int Fail(const std::string& message) {
  std::fprintf(stderr, "sterex-render: %s\n", message.c_str());
  return kFailed;
}

// A file name as the user gave it. The settings functions would look for a bare name in
// the settings directory, so it is made relative to the current directory.
std::string AsGiven(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

bool ReadSettings(const ToolOptions& options, std::string& error) {
  std::string file = kSettingsFileName;  // the user's STEREX.INI, or the defaults
  if (!options.settingsPath.empty()) {
    file = AsGiven(options.settingsPath);
    std::FILE* probe = std::fopen(file.c_str(), "r");
    if (probe == nullptr) {
      error =
          options.settingsPath + ": cannot read the settings file (" + std::strerror(errno) + ")";
      return false;
    }
    // A directory opens, but the settings functions would find no keys in it and every
    // value would silently take its default.
    struct stat info {};
    const bool directory = fstat(fileno(probe), &info) == 0 && S_ISDIR(info.st_mode);
    std::fclose(probe);
    if (directory) {
      error = options.settingsPath + ": cannot read the settings file (it is a directory)";
      return false;
    }
  }
  ReadSceneSettings(file.c_str());
  ReadAverageSetting(file.c_str());  // the pattern is always loaded here, or the tool stops

  SceneSettingsRecord& s = SceneSettings;
  if (options.cols) s.Cols = *options.cols;
  if (options.rows) s.Rows = *options.rows;
  if (options.pixelSize) s.PixelSize = *options.pixelSize;
  if (options.eyeDistance) s.EyeDistance = *options.eyeDistance;
  if (options.pictureDistance) s.PictureDistance = *options.pictureDistance;
  if (options.multiplication) s.Multiplication = *options.multiplication;
  if (options.bias) s.Bias = *options.bias;
  if (options.average) s.Average = *options.average;
  return true;
}

// An 8-bit image from a BMP file; `role` names it in messages.
Dib ReadEightBitImage(const std::string& path, const char* role, std::string& error) {
  DibReadError reason = DibReadError::None;
  Dib dib(DibReadFile(AsGiven(path).c_str(), &reason));
  if (!dib) {
    error = path + ": " + DibReadErrorText(reason);
    return nullptr;
  }
  if (DibBitCount(dib.get()) != 8) {
    error = path + ": the " + role + " has " + std::to_string(DibBitCount(dib.get())) +
            " bits per pixel; 8 are needed";
    return nullptr;
  }
  return dib;
}

// Rows of a generated surface are independent; on many cores their sines would otherwise
// be a noticeable serial part of a large picture.
void GenerateSurface(PackedDib surface, int id, unsigned threads) {
  std::atomic<int> next{-(kGeneratedSurfaceHeight / 2)};
  auto work = [&] {
    for (int y; (y = next.fetch_add(1)) < kGeneratedSurfaceHeight / 2;) {
      GenerateSurfaceRow(surface, id, static_cast<std::int16_t>(y));
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
}

Dib MakeSurface(const ToolOptions& options, unsigned threads, std::string& error) {
  if (options.functionId != 0) {
    Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
    if (!surface) {
      error = "not enough memory for the surface";
      return nullptr;
    }
    GenerateSurface(surface.get(), options.functionId, threads);
    return surface;
  }
  Dib surface = ReadEightBitImage(options.surfacePath, "surface", error);
  if (surface && (DibWidth(surface.get()) < 1 || DibHeight(surface.get()) < 2)) {
    error = options.surfacePath + ": the surface must be at least 1 pixel wide and 2 high";
    return nullptr;
  }
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "sterex-render: %s (see --help)\n", error.c_str());
    return kUsage;
  }
  const std::string defaultPattern = FindDefaultPattern();
  if (options.help) {
    std::fputs(ToolHelpText(defaultPattern.empty() ? "default.BMP of the Sterex data directory"
                                                   : defaultPattern)
                   .c_str(),
               stdout);
    return 0;
  }

  if (!ReadSettings(options, error)) return Fail(error);
  if (RenderRefusal r = RenderCheckSettings(); r != RenderRefusal::None) {
    return Fail(RenderRefusalMessage(r));
  }
  if (!CheckOutputPath(options.outputPath, error)) return Fail(error);

  std::string patternPath = options.patternPath;
  if (patternPath.empty()) {
    if (defaultPattern.empty()) {
      std::string places;
      for (const std::string& c : DefaultPatternCandidates()) places += " " + c;
      return Fail("cannot find the default pattern (looked for" + places +
                  "); give one with --pattern");
    }
    patternPath = defaultPattern;
  }
  Dib pattern = ReadEightBitImage(patternPath, "pattern", error);
  if (!pattern) return Fail(error);
  const unsigned threads =
      options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  Dib surface = MakeSurface(options, threads, error);
  if (!surface) return Fail(error);

  const SceneSettingsRecord& s = SceneSettings;
  Dib picture(DibCreate(pattern.get(), s.Cols, s.Rows));
  if (!picture) {
    return Fail("not enough memory for a picture of " + std::to_string(s.Cols) + " by " +
                std::to_string(s.Rows) + " pixels");
  }
  if (RenderRefusal r = RenderSetup(pattern.get(), surface.get(), picture.get());
      r != RenderRefusal::None) {
    return Fail(RenderRefusalMessage(r));
  }

  std::unique_ptr<ProgressBar> bar;
  if (!options.quiet && isatty(STDERR_FILENO)) bar = std::make_unique<ProgressBar>(s.Rows);
  const RenderRowsResult result = RenderRowsOnThreads(threads, [&bar](int done) {
    if (bar) bar->Update(done);
  });
  if (bar) bar->Finish();
  if (result.refusal != RenderRefusal::None) {
    return Fail(RenderRefusalMessage(result.refusal) + " (at row " +
                std::to_string(s.Rows - 1 - result.row) + " from the top)");
  }

  if (!WritePictureFile(options.outputPath, picture.get(), error)) return Fail(error);
  return 0;
}
