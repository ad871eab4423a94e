/*
 * Declares the status command, which ignores its arguments and returns 0 or 1.
 */
#pragma once

#include <string>
#include <vector>

int RunStatusCommand(const std::vector<std::string>& aArguments);
