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

// Why the file aTyped names (aPath, its absolute Windows path) cannot be
// read: "no such file", "is a directory", "is a FIFO (named pipe), not a
// file", "permission denied"...; empty when it can. Nothing but a plain
// file is opened, so a FIFO is never waited on.
std::string FileProblem(const std::string& aTyped, const std::wstring& aPath);
