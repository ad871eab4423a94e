// What ./tavlora's exit code says, whichever mode ran the command.
#pragma once

namespace exit_code {
constexpr int kDone = 0;            // every item done
constexpr int kNotAllDone = 1;      // some item not done, or the command failed
constexpr int kUsage = 2;           // a wrong command line or setting
constexpr int kUnreachable = 3;     // the service could not be reached
constexpr int kTimedOut = 4;        // --timeout ended the command
constexpr int kInterrupted = 130;   // SIGINT
constexpr int kTerminated = 143;    // SIGTERM or SIGHUP
}  // namespace exit_code
