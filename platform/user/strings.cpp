// The string calls of USER: lstr* and wsprintf with the 16-bit argument sizes.
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/user/user.h"

namespace w16 {

// Measures, copies, joins, compares and formats C strings, with null sources treated as empty
// text. wsprintf reads its format piece by piece, cuts numbers to their 16-bit or 32-bit size and
// lets snprintf do the layout.
int lstrlen(LPCSTR text) {
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  if (!src) src = "";
  // memmove allows the two strings to overlap; the extra byte is the terminator.
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

// size includes the terminator: "hello" with size 4 gives "hel". With a size of zero or less, dest
// is left untouched.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (!dest || size <= 0) return dest;
  if (!src) src = "";
  std::size_t n = std::strlen(src);
  if (n > static_cast<std::size_t>(size) - 1) n = static_cast<std::size_t>(size) - 1;
  std::memmove(dest, src, n);
  dest[n] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  if (src) std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  return std::strcmp(a ? a : "", b ? b : "");
}
int lstrcmpi(LPCSTR a, LPCSTR b) {
  return strcasecmp(a ? a : "", b ? b : "");
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  constexpr std::size_t kLimit = 1024;  // the platform's own limit, terminator included
  if (!buffer) return 0;
  buffer[0] = '\0';
  if (!format) return 0;
  std::size_t out = 0;
  // Every piece of output goes through here, which cuts it so that at most 1023 characters are
  // stored and one byte remains for the terminator.
  auto put = [&](const char* s, std::size_t n) {
    if (out + n > kLimit - 1) n = kLimit - 1 - out;
    std::memcpy(buffer + out, s, n);
    out += n;
  };
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p && out < kLimit - 1;) {
    if (*p != '%') {
      put(p++, 1);
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      put(p++, 1);
      continue;
    }
    // Flags, width and precision as printf has them; no '*'.
    char conversion[32];
    // The limits on k leave room in the array: at most 24 characters of prefix, then up to two
    // letters and the terminator.
    std::size_t k = 0;
    conversion[k++] = '%';
    while (*p && std::strchr("-#0 +", *p) && k < 8) conversion[k++] = *p++;
    while (*p >= '0' && *p <= '9' && k < 16) conversion[k++] = *p++;
    if (*p == '.') {
      conversion[k++] = *p++;
      while (*p >= '0' && *p <= '9' && k < 24) conversion[k++] = *p++;
    }
    bool isLong = false;
    // The l is noted but not copied, because numbers are widened to the host's long and get their
    // own l later.
    if (*p == 'l' || *p == 'L') {
      isLong = true;
      ++p;
    }
    char conv = *p ? *p++ : '\0';
    char piece[kLimit];
    int n = 0;
    switch (conv) {
      case 'd':
      case 'i': {
        // Arguments are read as int even for %ld, so the caller passes 32-bit values. Without l
        // only the low 16 bits count: 40000 prints as -25536.
        int v = va_arg(args, int);
        long value = isLong ? static_cast<long>(static_cast<LONG>(v))
                            : static_cast<long>(static_cast<std::int16_t>(v));
        conversion[k++] = 'l';
        conversion[k++] = 'd';
        conversion[k] = '\0';
        n = std::snprintf(piece, sizeof piece, conversion, value);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        // Without l, -1 prints as 65535 under %u.
        unsigned v = va_arg(args, unsigned);
        unsigned long value = isLong ? static_cast<unsigned long>(static_cast<DWORD>(v))
                                     : static_cast<unsigned long>(static_cast<WORD>(v));
        conversion[k++] = 'l';
        conversion[k++] = conv;
        conversion[k] = '\0';
        n = std::snprintf(piece, sizeof piece, conversion, value);
        break;
      }
      case 'c': {
        int v = va_arg(args, int);
        conversion[k++] = 'c';
        conversion[k] = '\0';
        n = std::snprintf(piece, sizeof piece, conversion, static_cast<unsigned char>(v));
        break;
      }
      case 's': {
        const char* s = va_arg(args, const char*);
        conversion[k++] = 's';
        conversion[k] = '\0';
        n = std::snprintf(piece, sizeof piece, conversion, s ? s : "(null)");
        break;
      }
      default:
        // Not a conversion: copied as it stands.
        put(start, static_cast<std::size_t>(p - start));
        // No argument is consumed, so later conversions still get their own. A lone % at the end
        // of the format also lands here.
        continue;
    }
    // snprintf returns the length it wanted, which can exceed what fitted into piece, so the
    // stored text is measured instead.
    if (n > 0) put(piece, std::strlen(piece));
  }
  va_end(args);
  buffer[out] = '\0';
  return static_cast<int>(out);
}

}  // namespace w16
