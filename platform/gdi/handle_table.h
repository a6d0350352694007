// The one handle table of GDI: pens, brushes, fonts and device contexts share it, each
// slot tagged by what it holds. A handle is a 10-bit slot index with a 6-bit generation
// above it; the generation changes whenever a slot is reused, so a handle kept after
// DeleteObject or DestroySurfaceDC no longer matches. Freed slots are reused oldest first,
// which keeps a stale handle from matching a new object for as long as possible.
// Every handle is at least 1024, so the small values 1..1023 are never GDI handles.
#pragma once

#include <variant>

#include "platform/gdi/gdi_objects.h"

namespace w16::detail {

using GdiPayload = std::variant<std::monostate, Pen, Brush, Font, DeviceContext>;

// The new object's handle, or 0 when the table is full.
HANDLE allocate_handle(GdiPayload payload);
void release_handle(HANDLE handle);

// The slot's payload when `handle` is live; null for 0, stale or out-of-range handles.
GdiPayload* lookup_payload(HANDLE handle);

template <class T>
T* lookup(HANDLE handle) {
  GdiPayload* payload = lookup_payload(handle);
  return payload ? std::get_if<T>(payload) : nullptr;
}

// Stock objects live for the whole process; DeleteObject leaves them alone.
void mark_stock(HANDLE handle);
bool is_stock(HANDLE handle);

// How many device contexts have the object selected; DeleteObject refuses while nonzero.
void add_selection(HANDLE handle, int delta);
int selection_count(HANDLE handle);

// Number of live handles, for tests that check nothing leaks.
int live_handle_count();

}  // namespace w16::detail
