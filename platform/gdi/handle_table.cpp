/*
 * Objects are stored by value in a fixed array of slots, and handles are resolved through slot_of,
 * which checks generation and occupancy. Allocation takes the front of the free queue and release
 * appends to its back, so both must keep the queue, the payload tag and the live count in step.
 */
#include "platform/gdi/handle_table.h"

#include <deque>
#include <vector>

namespace w16::detail {
namespace {

constexpr int kIndexBits = 10;
constexpr int kSlotCount = 1 << kIndexBits;  // slot 0 is never used
constexpr int kGenerationCount = 1 << (16 - kIndexBits);

struct Slot {
  GdiPayload payload;
  int generation = 0;  // 0 while the slot has never held anything
  bool stock = false;
  int selections = 0;
};

struct Table {
  // Never resized, so a payload pointer stays valid while other handles are allocated.
  std::vector<Slot> slots = std::vector<Slot>(kSlotCount);
  std::deque<int> free_slots;
  int live = 0;

  Table() {
    for (int i = 1; i < kSlotCount; ++i) free_slots.push_back(i);
  }
};

Table& table() {
  static Table t;
  return t;
}

Slot* slot_of(HANDLE handle) {
  const int index = handle & (kSlotCount - 1);
  const int generation = handle >> kIndexBits;
  if (index == 0 || generation == 0) return nullptr;
  Slot& slot = table().slots[static_cast<std::size_t>(index)];
  // Release leaves the generation unchanged, so until the slot is reused only the empty payload
  // rejects the old handle. This also makes a second release a no-op instead of queueing the index
  // twice.
  if (slot.generation != generation || std::holds_alternative<std::monostate>(slot.payload))
    return nullptr;
  return &slot;
}

}  // namespace

HANDLE allocate_handle(GdiPayload payload) {
  Table& t = table();
  if (t.free_slots.empty()) return 0;
  const int index = t.free_slots.front();
  t.free_slots.pop_front();
  Slot& slot = t.slots[static_cast<std::size_t>(index)];
  // Generations run 1..63 and never 0, so no handle is below 1024.
  slot.generation = slot.generation % (kGenerationCount - 1) + 1;
  slot.payload = std::move(payload);
  slot.stock = false;
  slot.selections = 0;
  ++t.live;
  // Slot 5 in its second use gives 2 << 10 | 5 = 2053; after generation 63 comes 63 % 63 + 1 = 1.
  return static_cast<HANDLE>((slot.generation << kIndexBits) | index);
}

void release_handle(HANDLE handle) {
  Slot* slot = slot_of(handle);
  if (!slot) return;
  slot->payload = std::monostate{};
  slot->stock = false;
  slot->selections = 0;
  Table& t = table();
  t.free_slots.push_back(handle & (kSlotCount - 1));
  --t.live;
}

GdiPayload* lookup_payload(HANDLE handle) {
  Slot* slot = slot_of(handle);
  return slot ? &slot->payload : nullptr;
}

void mark_stock(HANDLE handle) {
  if (Slot* slot = slot_of(handle)) slot->stock = true;
}

bool is_stock(HANDLE handle) {
  Slot* slot = slot_of(handle);
  return slot && slot->stock;
}

// Dead handles are ignored, so callers must pair +1 and -1 while the object lives.
void add_selection(HANDLE handle, int delta) {
  if (Slot* slot = slot_of(handle)) slot->selections += delta;
}

int selection_count(HANDLE handle) {
  Slot* slot = slot_of(handle);
  return slot ? slot->selections : 0;
}

int live_handle_count() {
  return table().live;
}

}  // namespace w16::detail
