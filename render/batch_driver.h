// The batch driver: every row of a set-up picture on several threads. Rows are handed
// out from the top down; each is computed exactly as the window program computes it, so
// the picture is the same byte for byte whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>

#include "render/render_refusal.h"

struct RenderRowsResult {
  RenderRefusal refusal = RenderRefusal::None;
  // The topmost row that refused (the one the window program would stop at); -1 if none.
  std::int16_t row = -1;
};

// Computes rows Rows - 1 down to 0 after a successful RenderSetup. `progress`, if set, is
// called with the number of finished rows after each row, from one thread at a time. On a
// refusal no further rows are started, and the picture is then not complete.
RenderRowsResult RenderRowsOnThreads(unsigned threads,
                                     const std::function<void(int rowsDone)>& progress = {});

// Test hook: called on the worker's thread when a row starts (before its strip) and after
// a refusing row has been recorded, so that a test can order the workers of two refusing
// rows. Null removes it.
enum class BatchRowStage { kStarted, kRefusalRecorded };
using BatchRowHook = void (*)(BatchRowStage stage, std::int16_t row);
void SetBatchRowHook(BatchRowHook hook);
