// What a run is handed: the files and addresses of the command line, each
// an item of the run's outcome, checked as the module will open them.
#pragma once

#include <string>
#include <vector>

class RunOutcome;

// The files of the command as absolute Windows paths. Each file is an item
// of the outcome; those the module could not open are reported now and
// left out.
std::vector<std::wstring> PrepareFiles(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome);
// The items of the command: image addresses as they are, local files as
// file URLs of their full Windows paths (a file URL of a Unix path names
// the file the host sees there). Each is an item of the outcome, named as
// the module's boxes name it.
std::vector<std::wstring> PrepareItems(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome);
