#pragma once

#include <string>
#include <vector>

// get NAME, set NAME VALUE: the settings attributes of the toolbar service.
int RunGetCommand(const std::vector<std::string>& aArguments);
int RunSetCommand(const std::vector<std::string>& aArguments);
// history: the upload history from the registry, oldest first.
int RunHistoryCommand(const std::vector<std::string>& aArguments);
