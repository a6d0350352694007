// Choosing the host. The program runs on the SDL2 host; the headless host runs only when
// asked for (STEREX_HOST=headless, or set_current_host in tests). A missing display is an
// error with a clear message, never a silent switch to a host that shows nothing.
#include "platform/host/host.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

namespace w16::host {

namespace {

const Host* g_current = nullptr;

const HostEntry kHosts[] = {
    {"sdl", sdl_host},
    {"headless", headless_host},
};

}  // namespace

#ifndef STEREX_HAVE_SDL
const Host* sdl_host() {
  return nullptr;
}
#endif

const Host* current_host() {
  return g_current;
}

void set_current_host(const Host* host) {
  g_current = host;
}

// The STEREX_HOST environment setting wins (it is how tests and scripts choose), then the
// caller's preference, then the SDL2 host.
const Host* SelectHost(const char* preferred) {
  const char* name = std::getenv("STEREX_HOST");
  if (!name || !*name) name = preferred;
  if (!name || !*name) name = "sdl";
  for (const HostEntry& e : kHosts) {
    if (strcasecmp(e.name, name) != 0) continue;
    const Host* h = e.create();
    if (!h) {
      const bool is_sdl = strcasecmp(e.name, "sdl") == 0;
#ifdef STEREX_HAVE_SDL
      // The SDL2 host names the display and SDL's reason itself.
      if (!is_sdl) std::fprintf(stderr, "sterex: the %s host cannot start\n", e.name);
#else
      if (is_sdl)
        std::fprintf(stderr,
                     "sterex: this build has no SDL2 host; set STEREX_HOST=headless to run "
                     "without a display\n");
      else
        std::fprintf(stderr, "sterex: the %s host cannot start\n", e.name);
#endif
      return nullptr;
    }
    set_current_host(h);
    return h;
  }
  std::fprintf(stderr, "sterex: unknown host \"%s\" in STEREX_HOST: use \"sdl\" or \"headless\"\n",
               name);
  return nullptr;
}

}  // namespace w16::host
