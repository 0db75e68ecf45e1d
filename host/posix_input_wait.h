#pragma once

#include <functional>

#include "host/posix_terminal_guard.h"

namespace host {

enum class InputWaitResult { kReadable, kTimedOut, kEndRequested };

// Waits until `fd` has a byte to read, or has hung up, for at most `timeout_ms`
// (-1: no limit). It is a key wait: a hang-up, interrupt or terminate signal ends
// it with kEndRequested. A continue or a resize goes to the screen handler and
// the wait goes on.
InputWaitResult WaitForInput(int fd, int timeout_ms);

// What to do about a continue or a resize while a key wait runs.
void SetScreenRequestHandler(std::function<void(const terminal_guard::Requests&)> handler);

// Waits until `fd` takes more output (or has failed, which the next write tells).
void WaitForOutputRoom(int fd);

}  // namespace host
