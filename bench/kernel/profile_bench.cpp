// Speed of the settings-file functions on files of ten megabytes: the reads a start of
// the program makes (every scene key, each with its own call), and one write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

// A settings file of ten megabytes of `filler`, the scene's sections at its end.
struct LargeFile {
  std::string dir;
  std::string path;
  explicit LargeFile(const std::string& filler) {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string.
    std::string templ = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    path = dir + "/STEREX.INI";
    // Both fillers divide 1 << 20 evenly, so the block is exactly 1 MiB and ten copies give the 10
    // << 20 bytes that the read benchmark counts.
    std::string block;
    while (block.size() < (1 << 20)) block += filler;
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 10; ++i) out << block;
    // The filler stands before any section header, so a search from the top passes all of it
    // before it meets these keys.
    out << "[Output]\nRows=600\nCols=800\nPixelSize=0.5\n[Scene]\nEyeDistance=90\n"
           "PictureDistance=300\n[Surface]\nMultiplication=1\nBias=0\nAverage=1\n";
  }
  ~LargeFile() { std::filesystem::remove_all(dir); }
};

// Indexed by the benchmark's argument: 0 gives about 10.5 million empty lines, 1 about 2.6 million
// key lines in the same number of bytes.
const std::string kFillers[] = {"\n", "a=b\n"};

void BM_ReadSceneKeys(benchmark::State& state) {
  LargeFile file(kFillers[state.range(0)]);
  const char* f = file.path.c_str();
  char text[80];
  for (auto _ : state) {
    benchmark::DoNotOptimize(w16::GetPrivateProfileInt("Output", "Rows", 600, f));
    benchmark::DoNotOptimize(w16::GetPrivateProfileInt("Output", "Cols", 800, f));
    for (const auto& [section, key] : {std::pair{"Output", "PixelSize"},
                                       {"Scene", "EyeDistance"},
                                       {"Scene", "PictureDistance"},
                                       {"Surface", "Multiplication"},
                                       {"Surface", "Bias"},
                                       {"Output", "DefaultPattern"}}) {
      // DefaultPattern is not in the file, so its lookup ends with the empty default.
      w16::GetPrivateProfileString(section, key, "", text, sizeof text, f);
    }
    benchmark::DoNotOptimize(w16::GetPrivateProfileInt("Surface", "Average", 1, f));
  }
  // Nine lookups per iteration, two integers, six strings and one more integer, each counted as a
  // pass over the whole filler.
  state.SetBytesProcessed(state.iterations() * 9 * (10 << 20));
}
BENCHMARK(BM_ReadSceneKeys)->Arg(0)->Arg(1)->ArgNames({"pairs"})->Unit(benchmark::kMillisecond);

void BM_WriteOneKey(benchmark::State& state) {
  LargeFile file(kFillers[state.range(0)]);
  int value = 0;
  for (auto _ : state) {
    // The value changes on each pass, so no write repeats the text already stored.
    const std::string text = std::to_string(++value);
    benchmark::DoNotOptimize(
        w16::WritePrivateProfileString("Scene", "EyeDistance", text.c_str(), file.path.c_str()));
  }
}
BENCHMARK(BM_WriteOneKey)->Arg(0)->Arg(1)->ArgNames({"pairs"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
