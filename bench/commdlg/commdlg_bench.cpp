#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/dir_listing.h"
#include "platform/w16.h"
#include "tests/support/w16_testing.h"

namespace {

using namespace w16;

// A directory of `count` matching files (and a few others) under /tmp, made once per
// size and removed at exit.
const std::string& BigDirectory(int count) {
  static std::map<int, std::string> made;
  auto it = made.find(count);
  if (it != made.end()) return it->second;
  char tmpl[] = "/tmp/commdlg_bench.XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  std::string dir = tmpl;
  for (int i = 0; i < count; ++i) {
    // Names of mixed case and length, as a folder of collected tiles has them.
    std::string name = (i % 3 ? "tile_" : "Pattern ") + std::to_string((i * 7919) % 100000) +
                       (i % 5 ? ".bmp" : ".BMP");
    std::ofstream(dir + "/" + name) << 'x';
  }
  for (int i = 0; i < 50; ++i) {
    std::filesystem::create_directory(dir + "/folder" + std::to_string(i));
    std::ofstream(dir + "/notes" + std::to_string(i) + ".txt") << 'x';
  }
  static struct Cleanup {
    std::map<int, std::string>* dirs;
    ~Cleanup() {
      for (auto& [n, d] : *dirs) std::filesystem::remove_all(d);
    }
  } cleanup{&made};
  return made[count] = dir;
}

// Reading and sorting the directory, without the dialog.
void BM_ReadListing(benchmark::State& state) {
  const std::string& dir = BigDirectory(static_cast<int>(state.range(0)));
  commdlg::Listing listing;
  for (auto _ : state) {
    commdlg::ReadListing(dir, {"*.bmp"}, &listing);
    benchmark::DoNotOptimize(listing.files.data());
  }
  state.counters["files"] = static_cast<double>(listing.files.size());
}
BENCHMARK(BM_ReadListing)->Arg(20000)->Unit(benchmark::kMillisecond);

// GetOpenFileName on the directory until its loop first waits for the user: the record
// checked, the dialog made, the directory read, both lists and the boxes filled, the
// dialog shown and painted. Escape then closes it (not timed).
void BM_OpenDialogOnDirectory(benchmark::State& state) {
  const std::string& dir = BigDirectory(static_cast<int>(state.range(0)));
  w16::testing::ResetLayer();
  char file[260] = "";
  OPENFILENAME ofn;
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "Bitmap Files( *.BMP )\0*.bmp\0DIB Files( *.DIB )\0*.dib\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = dir.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  int listed = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    w16::testing::SetScript([&] {
      if (seconds == 0) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        listed = static_cast<int>(SendDlgItemMessage(GetActiveWindow(), lst1, LB_GETCOUNT, 0, 0));
      }
      w16::testing::PressKey(VK_ESCAPE);
      return true;
    });
    GetOpenFileName(&ofn);
    state.SetIterationTime(seconds);
  }
  state.counters["files"] = listed;
  w16::testing::ResetLayer();
}
BENCHMARK(BM_OpenDialogOnDirectory)
    ->Arg(20000)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
