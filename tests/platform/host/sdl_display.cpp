/*
 * Keeps one X server in a static slot that the other helpers share. StartHostOnXvfb must come
 * first, since Server(), and through it Xdotool and PixelAt, dereferences the slot unchecked.
 * Pumping the host lets its input calls fill the list that HaveRecorded searches.
 */
#include "tests/platform/host/sdl_display.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace sdltest {
namespace {

std::unique_ptr<XvfbServer>& server_slot() {
  static std::unique_ptr<XvfbServer> server;
  return server;
}

}  // namespace

const w16::host::Host* StartHostOnXvfb(int depth, std::string* why) {
  auto& server = server_slot();
  // Only the first call's depth counts. A server that failed to start stays in the slot, so later
  // calls report its error without a retry.
  if (!server) {
    server = std::make_unique<XvfbServer>(1024, 768, depth);
    if (server->ok()) setenv("DISPLAY", server->display().c_str(), 1);
  }
  if (!server->ok()) {
    *why = server->error();
    return nullptr;
  }
  const w16::host::Host* host = w16::host::sdl_host();
  if (!host) *why = "the SDL host did not start on " + server->display();
  return host;
}

const XvfbServer& Server() {
  return *server_slot();
}

bool PumpUntil(const w16::host::Host* host, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    host->pump(true, 50);
  }
  return true;
}

bool HaveRecorded(InputEvent::Kind kind, w16::host::SurfaceId surface) {
  for (const InputEvent& e : Recorded()) {
    if (e.kind == kind && (surface == 0 || e.surface == surface)) return true;
  }
  return false;
}

int Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  return RunWithDisplay(Server(), all);
}

std::uint32_t PixelAt(const std::vector<std::uint32_t>& shot, int x, int y) {
  // Rows lie end to end: at width 1024, (5, 2) is index 2 * 1024 + 5 = 2053.
  const auto i = static_cast<std::size_t>(y) * Server().width() + x;
  return i < shot.size() ? shot[i] : 0xFFFFFFFFu;
}

}  // namespace sdltest
