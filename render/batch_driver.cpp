#include "render/batch_driver.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "image/run_on_threads.h"
#include "render/picture_rows.h"
#include "render/render_state.h"

namespace {

std::atomic<BatchRowHook> g_hook{nullptr};

void RunHook(BatchRowStage stage, std::int16_t row) {
  if (BatchRowHook hook = g_hook.load()) hook(stage, row);
}

struct SharedRows {
  std::atomic<int> next{0};  // index from the top: row = Rows - 1 - index
  std::atomic<bool> refused{false};
  std::mutex mutex;  // guards the fields below and the progress calls
  int done = 0;
  RenderRowsResult result;
};

void Work(SharedRows& shared, const std::function<void(int)>& progress) {
  const int rows = RenderState.Rows;
  for (;;) {
    if (shared.refused.load(std::memory_order_relaxed)) return;
    const int index = shared.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= rows) return;
    const auto row = static_cast<std::int16_t>(rows - 1 - index);
    RunHook(BatchRowStage::kStarted, row);
    std::int16_t c0 = 0;
    const RenderRefusal refusal = RenderRowStrip(row, c0);
    if (refusal != RenderRefusal::None) {
      {
        // Rows are handed out from the top, so every row above this one has been started
        // and will still report: the highest refusing row is the window program's.
        std::lock_guard lock(shared.mutex);
        if (shared.result.refusal == RenderRefusal::None || row > shared.result.row) {
          shared.result.refusal = refusal;
          shared.result.row = row;
        }
        shared.refused.store(true, std::memory_order_relaxed);
      }
      RunHook(BatchRowStage::kRefusalRecorded, row);
      return;
    }
    RenderRowRest(row, c0);
    std::lock_guard lock(shared.mutex);
    ++shared.done;
    if (progress) progress(shared.done);
  }
}

}  // namespace

void SetBatchRowHook(BatchRowHook hook) {
  g_hook.store(hook);
}

RenderRowsResult RenderRowsOnThreads(unsigned threads, const std::function<void(int)>& progress) {
  SharedRows shared;
  RunOnThreads(threads, [&] { Work(shared, progress); });
  return shared.result;
}
