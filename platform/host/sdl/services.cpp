// The SDL2 host's desktop services: cursors, mouse capture, beeps, the clipboard and the
// screen size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/host/sdl/detail.h"
#include "platform/host/sdl/state.h"

namespace w16::host::sdl {

void set_cursor(CursorShape shape) {
  static constexpr SDL_SystemCursor kSystem[] = {
      SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_WAIT,
      SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL};
  const auto i = static_cast<std::size_t>(shape);
  if (i >= std::size(kSystem)) return;
  SDL_Cursor*& c = state().cursors[i];
  if (!c) c = SDL_CreateSystemCursor(kSystem[i]);
  if (c) SDL_SetCursor(c);
}

void capture_mouse(bool on) {
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

namespace {

constexpr int kToneRate = 22050;

std::vector<Sint16> make_tone() {
  constexpr double kHz = 880.0;
  constexpr int kSamples = kToneRate / 8;  // 125 ms
  constexpr int kFade = kToneRate / 200;   // 5 ms ramps, so the tone does not click
  std::vector<Sint16> tone(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double ramp = std::min(
        {1.0, static_cast<double>(i) / kFade, static_cast<double>(kSamples - 1 - i) / kFade});
    const double v = std::sin(2.0 * std::numbers::pi * kHz * i / kToneRate) * ramp * 0.3;
    tone[static_cast<std::size_t>(i)] = static_cast<Sint16>(std::lround(v * 32767.0));
  }
  return tone;
}

// ALSA reports a missing sound card on stderr; a beep that cannot sound is silent, so its
// set-up is too.
class QuietStderr {
 public:
  QuietStderr() : m_saved(dup(STDERR_FILENO)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (m_saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (m_saved < 0) return;
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved;
};

void open_audio(Audio& a) {
  a.tried = true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kToneRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  a.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (a.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  a.tone = make_tone();
}

}  // namespace

void beep(unsigned) {
  Audio& a = state().audio;
  if (!a.tried) open_audio(a);
  if (a.device == 0) return;
  const auto bytes = static_cast<Uint32>(a.tone.size() * sizeof(Sint16));
  // Beeps in quick succession do not pile up into a long noise.
  if (SDL_GetQueuedAudioSize(a.device) > bytes) return;
  SDL_QueueAudio(a.device, a.tone.data(), bytes);
  SDL_PauseAudioDevice(a.device, 0);
}

bool get_clipboard_text(char* buffer, int size) {
  if (!buffer || size <= 0 || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  const bool any = text[0] != '\0';
  if (any) {
    std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    // Cut at a character boundary, never inside a UTF-8 sequence.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  SDL_free(text);
  return any;
}

void set_clipboard_text(const char* text) {
  SDL_SetClipboardText(text ? text : "");
}

void screen_size(int* w, int* h) {
  SDL_Rect r{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &r);
  if (w) *w = r.w;
  if (h) *h = r.h;
}
}  // namespace w16::host::sdl

namespace w16::host::detail {

bool SdlAudioIdle() {
  const SDL_AudioDeviceID device = sdl::state().audio.device;
  return device == 0 || SDL_GetQueuedAudioSize(device) == 0;
}

void SdlCloseAudio() {
  sdl::Audio& a = sdl::state().audio;
  if (a.device != 0) SDL_CloseAudioDevice(a.device);
  a.device = 0;
}

}  // namespace w16::host::detail
