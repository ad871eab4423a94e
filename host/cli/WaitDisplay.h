// What a person waits for during a command, told on the terminal: one line
// on stderr that is rewritten in place (the bytes of a long upload) and
// lines that stay (the wait before a retry). Only when ./tavlora says that
// its stderr is a terminal and no -q was given (TAVLORA_PROGRESS=1).
#pragma once

#include <string>

namespace WaitDisplay {

bool Enabled();
// Puts aText in place of the line shown, if any (no newline).
void Show(const std::string& aText);
// Blanks the line shown, leaving the cursor at its start.
void Clear();
// A line that stays, in place of the line shown.
void Say(const std::string& aLine);

}  // namespace WaitDisplay
