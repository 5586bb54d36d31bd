// Waiting with a deadline: the one way the driver synchronises with the installer. A
// check is asked again and again until its condition holds or the deadline passes; it
// describes what it saw each time, so that a check that times out can say what it last
// saw. No fixed pause stands in for a wait anywhere in the driver.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <functional>
#include <string>

// Time between two looks at a condition.
constexpr DWORD kPollMs = 25;
// How long a screen change, a repaint, a focus move or a file the installer writes may
// take to show: long, as the machine may be busy; a check that holds returns at once.
constexpr DWORD kSettleTimeoutMs = 20000;

// What a check saw, and whether its condition held then.
using Check = std::function<bool(std::string* seen)>;

// Asks check until it returns true or timeoutMs has passed. True when the condition
// held; *seen is then, or after the time-out, what the last look saw.
bool WaitUntil(DWORD timeoutMs, const Check& check, std::string* seen);
