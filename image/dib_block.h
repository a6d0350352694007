// How image blocks are had: one zero-filled movable global block, locked at once for the
// image's whole life. Shared by creation and by the BMP reader.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace w16::detail {

// Null when the block cannot be had (or is empty, or larger than 32-bit offsets reach).
BYTE* alloc_dib_block(std::uint64_t bytes);

}  // namespace w16::detail
