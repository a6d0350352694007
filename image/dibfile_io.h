// The calls through which the BMP reader and writer move bytes to and from files. They
// default to _lread and _lwrite; tests replace them to watch every transfer or to make one
// come short.
#pragma once

#include "platform/kernel/kernel.h"

namespace w16::detail {

// The file calls take a 16-bit count, so a block moves in transfers of at most this many
// bytes.
constexpr UINT kDibMaxTransfer = 32768;

struct DibFileIo {
  UINT (*read)(HFILE file, void* buffer, UINT count);
  UINT (*write)(HFILE file, const void* buffer, UINT count);
};

DibFileIo& dib_file_io();

}  // namespace w16::detail
