// The shared set-up of the SDL host tests: one private Xvfb for the whole test process
// and the SDL host started on it, plus helpers that wait for what the host reports.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "tests/platform/host/recording_input.h"
#include "tests/platform/host/xvfb_server.h"

namespace sdltest {

// Starts (once per process) an Xvfb of the given depth and the SDL host on it. Returns
// null with `why` set when either cannot start.
const w16::host::Host* StartHostOnXvfb(int depth, std::string* why);
const XvfbServer& Server();

// Pumps the host until `done` holds; false when it did not within a few seconds.
bool PumpUntil(const w16::host::Host* host, const std::function<bool()>& done);

// Whether an event of the kind (and surface, when given) has been recorded.
bool HaveRecorded(InputEvent::Kind kind, w16::host::SurfaceId surface = 0);

// Runs xdotool with the arguments on the test display; its exit status.
int Xdotool(const std::vector<std::string>& args);

std::uint32_t PixelAt(const std::vector<std::uint32_t>& shot, int x, int y);

}  // namespace sdltest
