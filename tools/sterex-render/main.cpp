// sterex-render: renders stereograms without a window, with the same row computation as
// the program's "&Go!", on all cores.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "animation_output.h"
#include "app/settings/scene_settings.h"
#include "default_pattern.h"
#include "guides.h"
#include "image/dib_handle.h"
#include "options.h"
#include "picture_output.h"
#include "picture_quality.h"
#include "picture_run.h"
#include "platform/kernel/kernel.h"
#include "render/batch_driver.h"
#include "render/inputs/pattern_input.h"
#include "render/inputs/surface_input.h"
#include "render/picture_rows.h"
#include "run_console.h"
#include "strip_hint.h"
#include "surface/surface_functions.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Each line of the message on its own line.
void Report(const std::string& message) {
  for (std::size_t start = 0; start <= message.size();) {
    std::size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    std::fprintf(stderr, "sterex-render: %s\n", message.substr(start, end - start).c_str());
    start = end + 1;
  }
}

int Fail(const std::string& message) {
  Report(message);
  return kFailed;
}

// Reads the settings and applies the options over them; gives back the settings file the
// values came from.
bool ReadSettings(const ToolOptions& options, std::string& file, std::string& error) {
  file = kSettingsFileName;  // the user's STEREX.INI, or the defaults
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
  // The window keeps the low 16 bits of a size in the settings file; a batch run would
  // make a picture of some other size without a word, so it refuses such a number as it
  // refuses the same number after --cols or --rows.
  const std::pair<const char*, bool> sizes[] = {{"Cols", !options.cols.has_value()},
                                                {"Rows", !options.rows.has_value()}};
  for (const auto& [key, used] : sizes) {
    char text[80] = "";
    w16::GetPrivateProfileString(kOutputSection, key, "", text, sizeof text, file.c_str());
    char* end = nullptr;
    errno = 0;
    const long long stored = std::strtoll(text, &end, 10);
    if (used && end != text && (errno == ERANGE || stored < -32768 || stored > 32767)) {
      const std::string name = options.settingsPath.empty() ? file : options.settingsPath;
      error = name + ": " + key + "=" + text + " under [Output] is not a size a picture can have" +
              " (1 to 32767)";
      return false;
    }
  }

  SceneSettingsRecord& s = SceneSettings;
  if (options.cols) s.Cols = *options.cols;
  if (options.rows) s.Rows = *options.rows;
  if (options.pixelSize) s.PixelSize = *options.pixelSize;
  if (options.eyeDistance) s.EyeDistance = *options.eyeDistance;
  if (options.pictureDistance) s.PictureDistance = *options.pictureDistance;
  if (options.multiplication) s.Multiplication = *options.multiplication;
  if (options.bias) s.Bias = *options.bias;
  if (options.average) s.Average = *options.average ? 1 : 0;
  return true;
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

// Runs one stage of a picture. Its buffers are sized by the inputs and the settings, so
// running out of memory fails that picture with the one reason, as any other failure does,
// instead of ending the run (a stage may run on a thread of its own).
template <typename Stage>
bool FailingWithoutMemory(std::string& error, Stage stage) {
  try {
    return stage();
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
    return false;
  }
}

// One picture to make: from a surface file, or from the function when `surfacePath` is
// empty.
struct Job {
  std::string surfacePath;
  std::string outputPath;
};

bool MakeSurface(const ToolOptions& options, const Job& job, unsigned threads,
                 SurfaceInput& surface, std::string& error) {
  if (!job.surfacePath.empty()) {
    return ReadSurfaceFile(job.surfacePath, options.invert, surface, error);
  }
  surface = SurfaceInput{};
  surface.dib.reset(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
  if (!surface.dib) {
    error = "not enough memory for the surface";
    return false;
  }
  GenerateSurface(surface.dib.get(), options.functionId, threads);
  if (options.invert) {
    BYTE* bits = DibBits(surface.dib.get());
    const std::size_t bytes = std::size_t{DibRowBytes(surface.dib.get())} * kGeneratedSurfaceHeight;
    for (std::size_t i = 0; i < bytes; ++i) bits[i] = static_cast<BYTE>(255 - bits[i]);
  }
  return true;
}

// What every picture of the run shares.
struct Run {
  const ToolOptions& options;
  unsigned threads;
  const BYTE* pattern;  // null with --random-dots
  RunConsole& console;
  bool animation = false;  // the pictures are the frames of one animation
  // Set once the pattern's repeat inside the strip has been reported: a run says it once,
  // for its first picture that repeats the pattern, and counts the others in
  // `repeatsUnreported`, so that a folder of pictures does not bury its errors under copies
  // of one warning.
  std::atomic<bool>* repeatReported = nullptr;
  std::atomic<int>* repeatsUnreported = nullptr;
};

// What a job holds between its stages.
struct JobState {
  SurfaceInput surface;
  Dib picture;
  std::string error;
  std::string detail;        // a second line to the error
  bool rowsCounted = false;  // its rows are in the progress bar's count
};

// A random-dot pattern as wide as the widest strip of the set-up picture: set up first
// with a one-pixel pattern of the same colours (the strips do not depend on the pattern).
// `dotSeed` gives the dots, the options' seed their colours.
bool SetUpWithRandomDots(const ToolOptions& options, std::uint32_t dotSeed,
                         const SurfaceInput& surface, Dib& pattern, Dib& picture,
                         std::string& error) {
  const SceneSettingsRecord& s = SceneSettings;
  pattern = MakeRandomDotPattern(1, 1, options.dotColours, options.dotSeed, dotSeed);
  picture.reset(pattern ? DibCreate(pattern.get(), s.Cols, s.Rows) : nullptr);
  if (!picture) return error = "not enough memory for the picture", false;
  if (RenderRefusal r = SetUpForSurface(pattern.get(), surface, picture.get());
      r != RenderRefusal::None) {
    return error = RenderRefusalMessage(r), false;
  }
  int widest = 1;
  for (int row = 0; row < s.Rows; ++row) {
    widest = std::max<int>(widest, RenderFirstSeparation(static_cast<std::int16_t>(row)));
  }
  pattern = MakeRandomDotPattern(widest, s.Rows, options.dotColours, options.dotSeed, dotSeed);
  if (!pattern) return error = "not enough memory for the pattern", false;
  if (RenderRefusal r = SetUpForSurface(pattern.get(), surface, picture.get());
      r != RenderRefusal::None) {
    return error = RenderRefusalMessage(r), false;
  }
  return true;
}

// Sets up the render core for the job's surface and computes every row of its picture. A
// strip too wide for the picture gets a second line in `detail`: what to change.
bool RenderPicture(const Run& run, std::size_t job, const std::string& name,
                   const SurfaceInput& surface, Dib& picture, std::string& error,
                   std::string& detail) {
  const ToolOptions& options = run.options;
  const SceneSettingsRecord& s = SceneSettings;
  Dib dots;
  QualityHold hold;
  if (options.randomDots) {
    // Dynamic dots: picture K of the run takes its dots from SEED + K.
    const std::uint32_t dotSeed =
        options.dynamicDots ? options.dotSeed + static_cast<std::uint32_t>(job) : options.dotSeed;
    if (!SetUpWithRandomDots(options, dotSeed, surface, dots, picture, error)) return false;
  } else {
    picture.reset(DibCreate(run.pattern, s.Cols, s.Rows));
    if (!picture) {
      error = "not enough memory for a picture of " + std::to_string(s.Cols) + " by " +
              std::to_string(s.Rows) + " pixels";
      return false;
    }
    if (RenderRefusal r = SetUpForSurface(run.pattern, surface, picture.get());
        r != RenderRefusal::None) {
      error = RenderRefusalMessage(r);
      return false;
    }
  }

  RunConsole& console = run.console;
  // Random dots are made as wide as the widest strip, and fitted again at finer columns.
  PictureQuality quality{options.fitPattern || options.randomDots, options.randomDots};
  quality.oversample = options.oversample;
  quality.threads = run.threads;
  // The frames of an animation share one fitted pattern, so that it stands still.
  quality.fitToLimit = run.animation && options.fitPattern && !options.randomDots;
  std::string warning;
  if (!FitAndOversample(quality, surface, picture, hold, warning, error)) return false;
  const bool named = !name.empty() && (run.animation || !run.options.outputDir.empty());
  if (!warning.empty()) {
    if (!run.repeatReported->exchange(true)) {
      console.Report(named ? name + ": " + warning : warning);
    } else {
      ++*run.repeatsUnreported;
    }
  }
  const RenderRowsResult result =
      RenderRowsOnThreads(run.threads, [&console](int done) { console.Progress(done); });
  if (result.refusal != RenderRefusal::None) {
    error = RenderRefusalMessage(result.refusal) + " (at row " +
            std::to_string(s.Rows - 1 - result.row) + " from the top)";
    if (result.refusal == RenderRefusal::WrongSeparation) detail = StripWidthHint(surface);
    return false;
  }
  if (!FinishOversampled(quality, picture, error)) return false;
  return true;
}

// The file name without its folder and last extension.
std::string Stem(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.resize(dot);
  }
  return name;
}

// The pictures to make, with their output paths; false with an error for names that
// would collide.
bool PlanJobs(const ToolOptions& options, std::vector<Job>& jobs, std::string& error) {
  if (IsAnimation(options)) {  // every surface a frame of the one file
    if (options.surfacePaths.empty()) jobs.push_back({"", options.outputPath});
    for (const std::string& input : options.surfacePaths)
      jobs.push_back({input, options.outputPath});
    return true;
  }
  if (options.outputDir.empty()) {
    jobs.push_back(
        {options.surfacePaths.empty() ? "" : options.surfacePaths[0], options.outputPath});
    return true;
  }
  const std::string extension = options.format.empty() ? "bmp" : options.format;
  std::string dir = options.outputDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::set<std::string> outputs;
  std::vector<std::string> inputs = options.surfacePaths;
  if (inputs.empty()) inputs.push_back("");  // the function
  for (const std::string& input : inputs) {
    const std::string stem =
        input.empty() ? "function-" + std::to_string(options.functionId) : Stem(input);
    const std::string output = dir + "/" + stem + "." + extension;
    if (!outputs.insert(output).second) {
      error = input + ": its picture would be " + output + ", as another surface's is";
      return false;
    }
    jobs.push_back({input, output});
  }
  return true;
}

// The pattern shared by every picture: the one given, the settings file's, or the
// project's default.
Dib ReadSharedPattern(const ToolOptions& options, const std::string& settingsFile,
                      std::string& error) {
  if (!options.patternPath.empty())
    return ReadPatternFile(options.patternPath, options.dither, error);
  if (const std::string named = SettingsPatternName(settingsFile.c_str()); !named.empty()) {
    Dib pattern = ReadPatternFile(LocateSettingsPattern(named), options.dither, error);
    if (!pattern) error += " (the pattern the settings file names under DefaultPattern)";
    return pattern;
  }
  const std::string fallback = FindProjectDefaultPattern();
  if (fallback.empty()) {
    error =
        "cannot find the default pattern default.BMP in the Sterex data folder; give one "
        "with --pattern";
    return nullptr;
  }
  return ReadPatternFile(fallback, options.dither, error);
}

int RunTool(int argc, char** argv) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "sterex-render: %s (see --help)\n", error.c_str());
    return kUsage;
  }
  if (options.help) {
    const std::string fallback = FindProjectDefaultPattern();
    std::fputs(
        ToolHelpText(fallback.empty() ? "default.BMP of the Sterex data folder" : fallback).c_str(),
        stdout);
    return 0;
  }

  std::vector<Job> jobs;
  if (!PlanJobs(options, jobs, error)) {
    std::fprintf(stderr, "sterex-render: %s\n", error.c_str());
    return kUsage;
  }
  const bool animation = IsAnimation(options);
  if (animation && options.surfacePaths.size() > 1 &&
      !CheckFrameSizes(options.surfacePaths, error)) {
    return Fail(error);
  }
  std::string settingsFile;
  if (!ReadSettings(options, settingsFile, error)) return Fail(error);
  if (RenderRefusal r = RenderCheckSettings(); r != RenderRefusal::None) {
    return Fail(RenderRefusalMessage(r));
  }
  const std::string& firstOutput = jobs.front().outputPath;
  if (!(firstOutput == kStandardOutputName ? CheckStandardOutput(error)
                                           : CheckOutputPath(firstOutput, error))) {
    return Fail(error);
  }

  Dib pattern;
  if (!options.randomDots) {
    pattern = ReadSharedPattern(options, settingsFile, error);
    if (!pattern) return Fail(error);
  }
  const unsigned threads =
      options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());

  RenderSetSetUpThreads(threads);
  RunConsole console(!options.quiet && isatty(STDERR_FILENO), SceneSettings.Rows, jobs.size());
  std::atomic<bool> repeatReported{false};
  std::atomic<int> repeatsUnreported{0};
  const Run run{options,   threads,         pattern.get(),     console,
                animation, &repeatReported, &repeatsUnreported};
  if (animation) {
    std::vector<SurfaceInput> surfaces(jobs.size());
    Dib dotColours;
    if (options.randomDots)
      dotColours = MakeRandomDotPattern(1, 1, options.dotColours, options.dotSeed);
    AnimationRun frames;
    for (const Job& job : jobs) frames.names.push_back(job.surfacePath);
    frames.outputPath = options.outputPath;
    frames.delay = FrameDelay(options.fps, options.delayMs);
    frames.plays = options.plays;
    // Encoding a frame takes a fraction of the core-time of rendering it: a few encoders
    // keep up, and more would only take cores from the rows (measured on 15 cores: 2 to
    // 4 encoders run 120 frames in about 0.55 s, 7 in 0.8 s, 15 in 0.75 s).
    frames.encoders = std::clamp(threads / 4, 1u, 4u);
    frames.colours = options.randomDots ? dotColours.get() : pattern.get();
    frames.read = [&](std::size_t i, std::string& reason) {
      return FailingWithoutMemory(
          reason, [&] { return MakeSurface(options, jobs[i], threads, surfaces[i], reason); });
    };
    const auto makeFrame = [&](std::size_t i, Dib& picture, std::string& reason) {
      std::string detail;
      bool made = RenderPicture(run, i, jobs[i].surfacePath, surfaces[i], picture, reason, detail);
      if (!detail.empty()) reason += "\n" + detail;
      surfaces[i] = SurfaceInput{};  // its rows are done
      if (made) console.PictureMade();
      if (made && options.guides) {
        picture = AddGuides(picture.get(), FarPlaneSeparation(), reason);
        made = picture != nullptr;
      }
      return made;
    };
    frames.make = [&](std::size_t i, Dib& picture, std::string& reason) {
      return FailingWithoutMemory(reason, [&] { return makeFrame(i, picture, reason); });
    };
    const int status = WriteAnimation(frames, console);
    console.Finish();
    return status;
  }

  const bool several = !options.outputDir.empty();
  std::vector<JobState> states(jobs.size());
  int failed = 0;  // counted by the one thread that finishes jobs

  PictureStages stages;
  stages.count = jobs.size();
  stages.read = [&](std::size_t i) {
    return FailingWithoutMemory(states[i].error, [&] {
      return MakeSurface(options, jobs[i], threads, states[i].surface, states[i].error);
    });
  };
  const auto make = [&](std::size_t i) {
    JobState& state = states[i];
    bool made = RenderPicture(run, i, jobs[i].surfacePath, state.surface, state.picture,
                              state.error, state.detail);
    state.surface = SurfaceInput{};  // its rows are done
    if (made) {
      console.PictureMade();
      state.rowsCounted = true;
    }
    if (made && options.guides) {
      state.picture = AddGuides(state.picture.get(), FarPlaneSeparation(), state.error);
      made = state.picture != nullptr;
    }
    if (!made) state.picture.reset();
    return made;
  };
  stages.make = [&](std::size_t i) {
    const bool made = FailingWithoutMemory(states[i].error, [&] { return make(i); });
    if (!made) states[i].picture.reset();
    return made;
  };
  stages.write = [&](std::size_t i) {
    const std::string& output = jobs[i].outputPath;
    const bool written = FailingWithoutMemory(states[i].error, [&] {
      return output == kStandardOutputName
                 ? WritePictureToStandardOutput(states[i].picture.get(), options.format == "png",
                                                states[i].error, threads)
                 : WritePictureFile(output, states[i].picture.get(), states[i].error, threads);
    });
    states[i].picture.reset();
    return written;
  };
  stages.finish = [&](std::size_t i, bool ok) {
    std::string reason = std::move(states[i].error);
    std::string detail = std::move(states[i].detail);
    const bool rowsCounted = states[i].rowsCounted;
    states[i] = JobState{};
    if (ok) return;
    ++failed;
    console.PictureFailed(rowsCounted);
    // With several pictures, every message names the surface it is about.
    const std::string& name = jobs[i].surfacePath;
    if (several && !name.empty() && reason.rfind(name + ":", 0) != 0) reason = name + ": " + reason;
    console.Report(reason);
    if (!detail.empty()) console.Report(several && !name.empty() ? name + ": " + detail : detail);
  };
  if (jobs.size() > 1) {
    RunPicturesOverlapped(stages);
  } else {
    RunPicturesInTurn(stages);
  }
  // The other pictures that repeat the pattern, in one line. (An animation returned
  // above: its frames share the pattern, and the first repeat says it for all of them.)
  if (const int others = repeatsUnreported.load(); others > 0) {
    console.Report("the pattern repeats inside the strip of " + std::to_string(others) +
                   " more picture" + (others == 1 ? "" : "s") + " too");
  }
  console.Finish();
  return failed == 0 ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // What runs out of memory outside a picture's stages (the pattern, the settings) ends
  // the run with the same one line.
  try {
    return RunTool(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
}
