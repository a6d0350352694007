// Text on the desktop's clipboard for the edit control: through the host's clipboard
// hooks (UTF-8 there, Latin-1 in the layer), else kept in memory for the process.
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/user_state.h"

namespace w16::detail {

namespace {

std::string Utf8ToLatin1(const char* s) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    unsigned c = *p;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++p;
      continue;
    }
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    unsigned cp = c & (0x3F >> extra);
    ++p;
    int i = 0;
    for (; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
    bool ok = extra > 0 && i == extra;
    out.push_back(ok && cp < 0x100 ? static_cast<char>(cp) : '?');
  }
  return out;
}

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Stands in for the desktop's clipboard when the host has none (the headless host).
std::string& MemoryClipboard() {
  static std::string text;
  return text;
}

}  // namespace

bool ClipboardGet(std::string* text) {
  const host::Host* h = H();
  if (!h || !h->get_clipboard_text) {
    *text = MemoryClipboard();
    return !text->empty();
  }
  std::vector<char> buffer(1 << 17);
  if (!h->get_clipboard_text(buffer.data(), static_cast<int>(buffer.size()))) return false;
  buffer.back() = '\0';
  *text = Utf8ToLatin1(buffer.data());
  return true;
}

void ClipboardSet(const std::string& text) {
  const host::Host* h = H();
  if (h && h->set_clipboard_text)
    h->set_clipboard_text(Latin1ToUtf8(text).c_str());
  else
    MemoryClipboard() = text;
}

}  // namespace w16::detail
