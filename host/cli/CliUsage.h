// The command line of the command-line host: its options, its commands and
// what each command takes. Plain C++ without Windows, so that ./tavlora can
// check a command line natively before Wine starts (host/cli/native), with
// the same rules as the host itself.
#pragma once

#include <string>
#include <vector>

#include "host/cli/PageOptions.h"

struct CliOptions {
  std::string profile;      // --profile DIR, as the user gave it
  std::string hostProfile;  // --host-profile DIR: the profile's host folder, for the host
  std::string module;       // --module PATH: another module file (tests)
  std::string service;      // --service HOST:PORT; empty: the embedded one
  std::string onError = "no";  // --on-error yes|no|cancel
  unsigned retries = 3;        // --retries N: Yes answers per file at most
  unsigned stallSeconds = 60;  // --timeout SECONDS
  bool json = false;           // --json
  bool display = false;        // --display
  unsigned port = 0;           // --port N of serve; 0: a free one
  bool quiet = false;          // -q, --quiet: nothing but results and errors
  bool verbose = false;        // -v, --verbose: result codes by name, paths, timings
  CliPageOptions page;         // --pick --order --slideshow --resize --image --tags
  std::string effect;          // --effect NAME of slideshow: its code ("trans0"...)
  std::string background;      // --background NAME of slideshow: its code ("#FFFFFF"...)
  std::string size;            // --size N of slideshow: its size label ("640x480 (Big)")
  std::string tags;            // --tags TEXT of tag
  bool tagsGiven = false;
  std::string command;
  std::vector<std::string> arguments;
};

struct CliCommandLine {
  enum class Verdict { kRun, kHelp, kVersion, kBadUsage };
  Verdict verdict = Verdict::kBadUsage;
  // What is wrong, for kBadUsage ("--timeout takes a number of seconds from 1").
  std::string error;
  // For kBadUsage too: json and quiet as the line asked for them (where a
  // "--" did not end the options first), so that the error takes the form
  // asked for.
  CliOptions options;
};

// Reads the arguments after the program name (UTF-8). Options start with
// "--" and may stand anywhere before a "--" that ends them.
CliCommandLine ParseCliCommandLine(const std::vector<std::string>& aArguments);

// The usage text: the options and every command with its arguments, what
// the settings' values mean, the exit codes and the environment.
std::string CliUsageText();

// "tavlora VERSION": the project's version in the build.
std::string CliVersionText();
// The version of the build alone ("0.1.0").
const char* CliVersion();

// The kinds of settings attributes and their names, in table order.
struct CliSetting {
  const char* name;
  bool boolean;   // true or false; otherwise a 32-bit signed number
  bool readOnly;
};
extern const CliSetting kCliSettings[];  // ends with a null name
const CliSetting* FindCliSetting(const std::string& aName);

// A setting's value from its text: false when it is out of the setting's range.
bool ParseCliSettingValue(const CliSetting& aSetting, const std::string& aText, long& aValue);
