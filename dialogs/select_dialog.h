// The Generate dialog "Select": the user picks one of the five surface functions. Opened
// modally by the main window's "&Generate Surface..." with the procedure SELECT.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr const char kSelectTemplateName[] = "Select";

// The dialog's result when the user cancelled, and SelectedFunction while nothing is
// chosen.
constexpr int kNoFunction = 200;
// The radio buttons' ids, which are also the functions' numbers for the surface generator.
constexpr int kFirstFunction = 201;
constexpr int kLastFunction = 205;

// The dialog's current choice: kNoFunction, or the id of the last function chosen.
extern std::int16_t SelectedFunction;

// Opens with nothing chosen and OK disabled; a click on a function chooses it and enables
// OK; a double click on a function ends with it at once; OK ends with the choice, Cancel
// (or Escape, or Close) with kNoFunction.
w16::BOOL SELECT(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
