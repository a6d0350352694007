// Global memory blocks behind 16-bit handles.
//
// A handle is a slot index in its low bits and the slot's generation in its high bits, so
// a handle kept after GlobalFree no longer matches once its slot has been freed. Every
// public entry checks index, use and generation before it touches a block.
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/kernel/kernel.h"

namespace w16 {
namespace {

constexpr unsigned kIndexBits = 10;
constexpr unsigned kSlotCount = 1u << kIndexBits;  // slot 0 is never used: handle 0 is none
constexpr unsigned kIndexMask = kSlotCount - 1;
constexpr unsigned kGenerationMask = (1u << (16 - kIndexBits)) - 1;

// Offsets inside a block and file positions are 32-bit signed values in this interface,
// so no block may be larger than what such an offset can reach.
constexpr DWORD kMaxBlockBytes = 0x7FFFFFFF;

struct Block {
  void* data = nullptr;
  DWORD size = 0;
  unsigned generation = 0;
  unsigned locks = 0;
  bool used = false;
};

struct Table {
  std::mutex mutex;
  std::array<Block, kSlotCount> slots;
  std::unordered_map<const void*, HGLOBAL> by_address;
  unsigned next = 1;  // slots are taken round-robin so a freed one is not reused at once
};

Table& table() {
  static Table t;
  return t;
}

HGLOBAL make_handle(unsigned index, unsigned generation) {
  return static_cast<HGLOBAL>((generation & kGenerationMask) << kIndexBits | index);
}

// The live block a handle names, or null. Caller holds the mutex.
Block* find(Table& t, HGLOBAL mem) {
  unsigned index = mem & kIndexMask;
  unsigned generation = mem >> kIndexBits;
  if (index == 0) return nullptr;
  Block& b = t.slots[index];
  if (!b.used || b.generation != generation) return nullptr;
  return &b;
}

void* allocate(DWORD bytes, bool zero) {
  return zero ? std::calloc(1, bytes) : std::malloc(bytes);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > kMaxBlockBytes) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);

  unsigned index = 0;
  for (unsigned tried = 0; tried < kSlotCount; ++tried) {
    unsigned candidate = t.next;
    t.next = candidate + 1 == kSlotCount ? 1 : candidate + 1;
    if (candidate != 0 && !t.slots[candidate].used) {
      index = candidate;
      break;
    }
  }
  if (index == 0) return 0;  // every slot is in use

  void* data = nullptr;
  if (bytes > 0) {
    data = allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (data == nullptr) return 0;
  }
  Block& b = t.slots[index];
  HGLOBAL handle = make_handle(index, b.generation);
  if (data != nullptr) {
    try {
      t.by_address.emplace(data, handle);
    } catch (const std::bad_alloc&) {
      std::free(data);
      return 0;
    }
  }
  b.data = data;
  b.size = bytes;
  b.locks = 0;
  b.used = true;
  return handle;
}

void* GlobalLock(HGLOBAL mem) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, mem);
  if (b == nullptr || b->data == nullptr) return nullptr;
  ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, mem);
  if (b == nullptr || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, mem);
  // A locked block is still in use by whoever locked it: freeing it would leave them
  // with a dangling address, so it is refused as the original platform refused it.
  if (b == nullptr || b->locks > 0) return mem;
  if (b->data != nullptr) t.by_address.erase(b->data);
  std::free(b->data);
  b->data = nullptr;
  b->size = 0;
  b->used = false;
  b->generation = (b->generation + 1) & kGenerationMask;
  return 0;
}

HGLOBAL GlobalHandle(const void* address) {
  if (address == nullptr) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.by_address.find(address);
  return it == t.by_address.end() ? 0 : it->second;
}

DWORD GlobalSize(HGLOBAL mem) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, mem);
  return b == nullptr ? 0 : b->size;
}

void hmemcpy(void* dest, const void* src, long bytes) {
  if (bytes <= 0 || dest == nullptr || src == nullptr) return;
  std::memmove(dest, src, static_cast<std::size_t>(bytes));
}

}  // namespace w16
