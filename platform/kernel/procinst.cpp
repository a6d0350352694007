// Procedure instances. The flat address space needs no thunks: an instance is the
// procedure itself. Instances are counted per procedure so a test can check that every
// one made was freed.
#include <map>
#include <mutex>

#include "platform/kernel/kernel.h"

namespace w16 {
namespace {

struct Instances {
  std::mutex mutex;
  std::map<FARPROC, unsigned> live;
  unsigned total = 0;
};

Instances& instances() {
  static Instances i;
  return i;
}

}  // namespace

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE /*instance*/) {
  if (proc == nullptr) return nullptr;
  Instances& i = instances();
  std::lock_guard lock(i.mutex);
  ++i.live[proc];
  ++i.total;
  return proc;
}

void FreeProcInstance(FARPROC proc) {
  Instances& i = instances();
  std::lock_guard lock(i.mutex);
  auto it = i.live.find(proc);
  if (it == i.live.end()) return;  // never made, or freed already: nothing to undo
  if (--it->second == 0) i.live.erase(it);
  --i.total;
}

unsigned ProcInstanceCount() {
  Instances& i = instances();
  std::lock_guard lock(i.mutex);
  return i.total;
}

}  // namespace w16
