// KERNEL services: global memory blocks, file access, private-profile settings files and
// procedure instances.
#pragma once

#include <string>

#include "platform/types.h"

namespace w16 {

// ---- Global memory ---------------------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Returns 0 when the block cannot be had (never aborts). A zero-byte block cannot be
// locked.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address, or null for a bad handle or an empty block. Counts locks.
void* GlobalLock(HGLOBAL mem);
// Nonzero while the block is still locked after this call.
BOOL GlobalUnlock(HGLOBAL mem);
// 0 on success; the handle itself when it cannot be freed.
HGLOBAL GlobalFree(HGLOBAL mem);
// The handle of the block whose first byte is at the address, or 0.
HGLOBAL GlobalHandle(const void* address);
// The size of the block in bytes, or 0 for a bad handle.
DWORD GlobalSize(HGLOBAL mem);
void hmemcpy(void* dest, const void* src, long bytes);

// ---- Files -----------------------------------------------------------------------------
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;

// A name that is not found as given is looked up again without regard to case, component
// by component, as the original file system did. The share flags are checked and accepted:
// Linux has no mandatory share modes, so they deny nothing to other programs.
HFILE _lopen(LPCSTR path, int mode);
// Bytes read, or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void* buffer, UINT count);
// Creates the file, or empties an existing one; attribute 0 is a normal file.
HFILE _lcreat(LPCSTR path, int attribute);
// Bytes written, or (UINT)HFILE_ERROR.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// 0 on success, HFILE_ERROR on failure.
HFILE _lclose(HFILE file);
// Moves the file position (origin 0 start, 1 current, 2 end); the new position, or
// HFILE_ERROR. `_llseek(file, 0, 2)` gives the file's length.
LONG _llseek(HFILE file, LONG offset, int origin);

// ---- Private-profile files -------------------------------------------------------------
// A bare file name lives in the Windows directory ($XDG_CONFIG_HOME/sterex, else
// ~/.config/sterex); a name with a directory is used as it is. Reading never creates the
// file or its directory; a write creates both (a bare name's directory only) and replaces
// the file atomically under a lock on NAME.lock, removed again when the write ends.
// GetPrivateProfileInt: an optional sign and decimal digits, the low 16 bits of the value
// (so -5 reads as 65531, the same 16-bit signed value); no number gives 0; a missing key
// or an empty value gives the default.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size,
                            LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
// The full path a private-profile file name resolves to.
std::string ResolveProfilePath(LPCSTR file);

// ---- Procedure instances ---------------------------------------------------------------
// An instance is the procedure itself (no thunks are needed); instances are counted.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
// Instances made and not yet freed, so tests can check that every one was released.
unsigned ProcInstanceCount();

}  // namespace w16
