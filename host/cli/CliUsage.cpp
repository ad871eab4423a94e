/*
 * Turns the words typed after the program name into a checked CliCommandLine, and builds the usage
 * text from the same command table. ParseCliCommandLine hands the arguments to ParseLine, which
 * first sorts them into options and plain words, then looks the first word up in kCommands, runs
 * that row's check on the rest, and last tests the options against the command. The first thing
 * found wrong ends the reading with a message and the verdict kBadUsage. The tables of commands,
 * settings and named codes end with a null name, and the loops over them stop there.
 */
#include "host/cli/CliUsage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/ResizeLabels.h"

// The project's version, given by the build (CMakeLists.txt's project).
#ifndef TAVLORA_VERSION
#define TAVLORA_VERSION "unknown"
#endif

namespace {

// What a command's arguments must be: an empty text when they are right,
// else what follows the command's name in the message.
using ArgumentCheck = std::string (*)(const std::vector<std::string>&);

// One row of kCommands, read both by ParseLine, which calls check, and by CliUsageText, which
// prints the three texts. A command without arguments has an empty text there, not null, since the
// usage text dereferences it.
struct CommandUsage {
  const char* name;
  const char* arguments;
  const char* summary;
  ArgumentCheck check;
};

// Digits only, as an unsigned number no larger than aMax.
bool ParseUnsigned(const std::string& aText, unsigned long long aMax, unsigned long long& aValue) {
  // strtoull alone would accept leading blanks and a sign, so anything but digits is refused
  // first. The largest 64-bit number, 18446744073709551615, has 20 digits; leading zeros count
  // towards that length too.
  if (aText.empty() || aText.size() > 20 ||
      aText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would
  // otherwise refuse a good number. Twenty digits can still overflow, as 99999999999999999999
  // does.
  errno = 0;
  aValue = std::strtoull(aText.c_str(), nullptr, 10);
  return errno == 0 && aValue <= aMax;
}

std::string NoArguments(const std::vector<std::string>& aArguments) {
  return aArguments.empty() ? std::string() : "takes no arguments";
}

// Like the other checks in the table, this one judges the form of the arguments only; whether the
// files exist is not looked at.
std::string Files(const std::vector<std::string>& aArguments) {
  return aArguments.empty() ? "needs at least one FILE" : std::string();
}

std::string Items(const std::vector<std::string>& aArguments) {
  return aArguments.empty() ? "needs at least one ITEM (a file or an image address)"
                            : std::string();
}

std::string OneItem(const std::vector<std::string>& aArguments) {
  return aArguments.size() == 1 ? std::string() : "takes one ITEM (a file or an image address)";
}

// The names the toolbar's slideshow options offer, and the codes sent.
struct NamedCode {
  // Must be in lower case: CodeOf lowers what the user typed and compares it with this text as it
  // stands.
  const char* name;
  const char* code;
};
const NamedCode kEffects[] = {
    {"fade", "trans0"}, {"circles", "trans1"}, {"squares", "trans2"}, {"stripes", "trans3"},
    {nullptr, nullptr},
};
const NamedCode kBackgrounds[] = {
    {"black", "#000000"},  {"blue", "#0000FF"},   {"fuchsia", "#FF00FF"}, {"gray", "#808080"},
    {"green", "#008000"},  {"lime", "#00FF00"},   {"maroon", "#800000"},  {"navy", "#000080"},
    {"olive", "#808000"},  {"purple", "#800080"}, {"red", "#FF0000"},     {"silver", "#C0C0C0"},
    {"teal", "#008080"},   {"white", "#FFFFFF"},  {"yellow", "#FFFF00"},  {nullptr, nullptr},
};
const NamedCode kSlideshowSizes[] = {
    {"320", "320x240 (Small)"}, {"426", "426x320 (Medium)"}, {"640", "640x480 (Big)"},
    {nullptr, nullptr},
};

// Changes the ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters stay
// as they are.
std::string Lower(std::string aText) {
  for (char& c : aText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return aText;
}

// The code of aName in aTable (names compared without case); null when
// it has none.
const char* CodeOf(const NamedCode* aTable, const std::string& aName) {
  for (const NamedCode* entry = aTable; entry->name; ++entry)
    if (Lower(aName) == entry->name) return entry->code;
  return nullptr;
}

// The names in table order for an error message, such as "fade, circles, squares, stripes" for
// kEffects.
std::string Names(const NamedCode* aTable) {
  std::string names;
  for (const NamedCode* entry = aTable; entry->name; ++entry)
    names += std::string(names.empty() ? "" : ", ") + entry->name;
  return names;
}

// An argument quoted as "" still counts as one, hence the test for an empty text. The size is
// tested first, so element 0 is read only when it exists.
std::string OneName(const std::vector<std::string>& aArguments) {
  return aArguments.size() == 1 && !aArguments[0].empty() ? std::string() : "takes one NAME";
}

// The bound keeps the index within 32 unsigned bits: 0 and 4294967295 pass, -1 and 4294967296 do
// not. Whether the history has an entry there is not checked here.
std::string HistoryIndex(const std::vector<std::string>& aArguments) {
  unsigned long long index = 0;
  if (aArguments.size() != 1 || !ParseUnsigned(aArguments[0], 0xFFFFFFFFull, index))
    return "takes one INDEX, a whole number from 0";
  return std::string();
}

std::string SettingsNames() {
  std::string names;
  for (const CliSetting* setting = kCliSettings; setting->name; ++setting)
    names += std::string(names.empty() ? "" : ", ") + setting->name;
  return names;
}

// An attribute's name as IDL spells one.
bool IsAttributeName(const std::string& aText) {
  // The first character may be a letter or an underscore but not a digit, so "link2" passes while
  // "2link" and "link-style" are refused.
  if (aText.empty() || aText.size() > 255 || (aText[0] >= '0' && aText[0] <= '9')) return false;
  for (char c : aText)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// NAME is any attribute the toolbar's typelib publishes, which the host
// checks; the values of the settings known here are checked at once.
std::string GetArguments(const std::vector<std::string>& aArguments) {
  if (aArguments.size() != 1 || !IsAttributeName(aArguments[0]))
    return "takes one NAME, an attribute of the toolbar service, such as " + SettingsNames();
  return std::string();
}

std::string SetArguments(const std::vector<std::string>& aArguments) {
  if (aArguments.size() != 2 || !IsAttributeName(aArguments[0]))
    return "takes NAME VALUE; NAME is an attribute of the toolbar service, such as " +
           SettingsNames();
  const CliSetting* setting = FindCliSetting(aArguments[0]);
  // A name missing from kCliSettings may still be an attribute of the service, so it passes with
  // its value unchecked.
  if (!setting) return std::string();
  // The leading colon tells ParseLine to join the message to the command's name without a space,
  // giving "set: hasHistory is read-only".
  if (setting->readOnly) return ": " + std::string(setting->name) + " is read-only";
  long value = 0;
  // Only the verdict counts here; the parsed number is dropped, and the command receives the value
  // as the text that was typed.
  if (!ParseCliSettingValue(*setting, aArguments[1], value))
    return ": " + std::string(setting->name) +
           (setting->boolean ? " is true or false, not "
                             : " is a whole number from -2147483648 to 2147483647, not ") +
           aArguments[1];
  return std::string();
}

// The checks of page's arguments belong with its options (CheckPageOptions).
std::string PageArguments(const std::vector<std::string>& aArguments) {
  return aArguments.empty() ? "needs FILE.html or the URL of a page on 127.0.0.1" : std::string();
}

// The order here is the order of the usage text. A new command needs a row with a check that is
// not null, because ParseLine calls it without testing, and RunCommandLine's side must know the
// command too: AnswerWithoutCommand refuses a name that FindCliCommand does not find.
const CommandUsage kCommands[] = {
    {"status", "",
     "the registered components, the start-up entry, the settings and the history size",
     NoArguments},
    {"upload", "FILE...",
     "the files dropped on a text area; prints the pasted links (the history size on stderr)",
     Files},
    {"drop", "FILE...", "the files dropped on the toolbar; prints the pages opened", Files},
    {"transload", "URL...",
     "images fetched by the service from their addresses; prints the pages opened", Items},
    {"slideshow", "ITEM... [--effect NAME] [--background NAME] [--size N]",
     "a slideshow of files and image addresses; prints its import page", Items},
    {"blog", "ITEM", "one image uploaded and its blog page opened", OneItem},
    {"tag", "ITEM --tags TEXT", "one image uploaded with tags through the tag queue", OneItem},
    {"paste", "INDEX", "a history entry pasted into a page with two text areas", HistoryIndex},
    {"choose", "", "the Open dialog of the Upload command (needs --display)", NoArguments},
    {"history", "", "the upload history from the registry, oldest first", NoArguments},
    {"get", "NAME", "an attribute of the toolbar service, as its typelib publishes it",
     GetArguments},
    {"set", "NAME VALUE", "change an attribute of the toolbar service", SetArguments},
    {"interfaces", "",
     "what the typelib offers the scripts: interfaces, methods and attributes with their types",
     NoArguments},
    {"page", "FILE.html|URL [transload|blog|tag]",
     "the images of the page in the file or at the URL on 127.0.0.1, chosen in its selection"
     " dialog (--pick, --order, --slideshow, --resize), or with --image N one image"
     " transloaded, blogged or tagged (--tags)",
     PageArguments},
    {"slideshow-files", "FILE...",
     "a slideshow of the files in the slide order dialog (--order, --resize)", Files},
    {"serve", "[--port N]",
     "run the stand-in service of the profile in the foreground; the other commands send to it",
     NoArguments},
    {"login", "NAME", "sign the profile in on the service's sign-in page", OneName},
    {"logout", "", "sign the profile out", NoArguments},
    {"stop", "", "end the display, wineserver and Wine services the profile keeps", NoArguments},
    {"help", "", "this text (also --help; --version prints the version)", NoArguments},
    {nullptr, nullptr, nullptr, nullptr},
};

// Compares with case, unlike the effect and background names: "Upload" is an unknown command.
const CommandUsage* FindCommand(const std::string& aName) {
  for (const CommandUsage* command = kCommands; command->name; ++command)
    if (aName == command->name) return command;
  return nullptr;
}

// The line carries default options, not those read so far. ParseCliCommandLine puts json and quiet
// back afterwards.
CliCommandLine Bad(std::string aError) {
  CliCommandLine line;
  line.verdict = CliCommandLine::Verdict::kBadUsage;
  line.error = std::move(aError);
  return line;
}

// Splits at the last colon, as ServiceRoute::Set does when it uses the text, so the two must stay
// alike. "localhost:8080" passes; ":8080", "localhost" and "localhost:0" do not. The host part
// only has to be there; its spelling is not checked.
bool IsHostAndPort(const std::string& aText) {
  const size_t colon = aText.rfind(':');
  unsigned long long port = 0;
  return colon != std::string::npos && colon > 0 &&
         ParseUnsigned(aText.substr(colon + 1), 65535, port) && port > 0;
}

}  // namespace

// The two flags are boolean and readOnly, in that order. The table stands outside the unnamed
// namespace because the header declares it extern for other files.
const CliSetting kCliSettings[] = {
    {"imageOptions", false, false}, {"linkStyle", false, false}, {"publicStatus", true, false},
    {"resize", false, false},       {"sizeOnThumb", true, false}, {"sessionFlag", true, false},
    {"hasHistory", true, true},     {nullptr, false, false},
};

const CliSetting* FindCliSetting(const std::string& aName) {
  for (const CliSetting* setting = kCliSettings; setting->name; ++setting)
    if (aName == setting->name) return setting;
  return nullptr;
}

// Writes aValue only on success. Booleans must be exactly "true" or "false"; 1, 0 and "True" are
// refused.
bool ParseCliSettingValue(const CliSetting& aSetting, const std::string& aText, long& aValue) {
  if (aSetting.boolean) {
    if (aText == "true") aValue = 1;
    else if (aText == "false") aValue = 0;
    else return false;
    return true;
  }
  // The sign is taken off first because ParseUnsigned accepts digits only. A lone "-" leaves an
  // empty text and "--5" leaves "-5", and both are refused, as is "+5".
  const bool negative = !aText.empty() && aText[0] == '-';
  unsigned long long magnitude = 0;
  // The negative side reaches one further than the positive: -2147483648 passes, 2147483648 does
  // not.
  if (!ParseUnsigned(negative ? aText.substr(1) : aText, negative ? 2147483648ull : 2147483647ull,
                     magnitude))
    return false;
  // Negated as a long long, since 2147483648 does not fit a 32-bit long until it has its minus
  // sign.
  aValue = negative ? static_cast<long>(-static_cast<long long>(magnitude))
                    : static_cast<long>(magnitude);
  return true;
}

namespace {

// What the values of the settings mean, as the module reads them.
std::string SettingsText() {
  std::string text =
      "settings (get NAME, set NAME VALUE; booleans are true or false):\n"
      "  linkStyle     0 HTML: <a href=PAGE><img src=PICTURE></a> (the default);\n"
      "                1 bulletin-board code [URL=PAGE][IMG]PICTURE[/IMG][/URL];\n"
      "                any other value (2) bulletin-board code [url=PAGE][img=PICTURE][/url]\n"
      "  imageOptions  1 the link shows the thumbnail where the service made one (the\n"
      "                default); any other value (0) the full image\n"
      "  resize        0 no resizing (the default); 1 to 9 the size uploads ask for:\n";
  // The values count from 1 while the label table counts from 0, so entry 0 is printed as size 1.
  // The "1 to 9" above is fixed text and has to follow the table's length if that changes.
  for (size_t entry = 0; entry < kResizeLabelCount; ++entry)
    text += "                  " + std::to_string(entry + 1) + " " + ResizeLabelA(entry) + "\n";
  text +=
      "                any other value acts as 3\n"
      "  publicStatus  true: uploads are marked public (the default); false: private\n"
      "  sizeOnThumb   true asks the service to leave the size bar off thumbnails;\n"
      "                false (the default) keeps it\n"
      "  sessionFlag   true or false for this host's life only; nothing reads it\n"
      "  hasHistory    read-only: whether the history holds an entry\n"
      "  The history keeps the last pasteMax uploads (10; the host preference\n"
      "  extensions.tavloratoolbar.pasteMax), dropping the oldest.\n";
  return text;
}

// These numbers are written by hand, so a changed exit code constant has to be changed here as
// well.
const char kExitCodesText[] =
    "exit codes:\n"
    "  0    every item done\n"
    "  1    some item not done, or the command failed\n"
    "  2    usage: a wrong command line or value (one line on stderr)\n"
    "  3    the service could not be reached (no connection; status: it does not answer)\n"
    "  4    --timeout ended the command\n"
    "  130  SIGINT (Ctrl-C); 143 SIGTERM or SIGHUP: the run is cancelled\n";

// The document quoted at the end is the one PrintErrorDocument prints; the two have to be kept in
// step.
const char kEnvironmentText[] =
    "environment:\n"
    "  TAVLORA_PROFILE  the profile when --profile is not given\n"
    "  XDG_DATA_HOME    without either, the profile is XDG_DATA_HOME/tavlora/profile\n"
    "                   (~/.local/share/tavlora/profile)\n"
    "  TAVLORA_LINGER   seconds the profile's display, Wine and host are kept after a\n"
    "                   command (120); 0 keeps nothing\n"
    "  TAVLORA_TIMING   when set, an upload prints its run's time and memory on stderr\n"
    "  TAVLORA_SEED     the seed of the test suites' random runs (scripts/test)\n"
    "  LC_ALL, LC_CTYPE, LANG  the locale Wine reads file names in (a UTF-8 one)\n"
    "  DISPLAY          the X display of --display\n"
    "--json prints one JSON document on stdout whatever the command, also when it\n"
    "fails ({\"command\": ..., \"error\": ..., \"exit_code\": N}); -q prints only\n"
    "results and errors.\n";

}  // namespace

// The option lines are fixed text, while the commands come from kCommands. A new command shows up
// by itself, a new option must be added by hand.
std::string CliUsageText() {
  std::string text =
      "usage: tavlora [--profile DIR] [--service HOST:PORT] [--on-error yes|no|cancel]\n"
      "               [--retries N] [--json] [--timeout SECONDS] [--display] [-q] [-v]\n"
      "               COMMAND [ARGS...]\n"
      "       tavlora --help | --version\n"
      "page options:  [--pick all|N,N...] [--order N,N...] [--slideshow] [--resize N]\n"
      "               [--image N] [--tags TEXT]\n"
      "commands:\n";
  for (const CommandUsage* command = kCommands; command->name; ++command) {
    // Two spaces and a head padded to 16 put the summaries in column 18. "upload FILE..." has 14
    // characters and gets two more; "transload URL..." has exactly 16, which would leave no gap,
    // so its summary starts on a new line after 18 spaces.
    std::string head = std::string(command->name) + (*command->arguments ? " " : "") +
                       command->arguments;
    // A long head has its summary on a line of its own, in the column.
    if (head.size() < 16)
      head.resize(16, ' ');
    else
      head += "\n" + std::string(18, ' ');
    text += "  " + head + command->summary + "\n";
  }
  return text + SettingsText() + kExitCodesText + kEnvironmentText;
}

// The build must give TAVLORA_VERSION as a quoted string, since it is returned as one. Being a
// literal, it stays valid for the whole run and the caller frees nothing.
const char* CliVersion() { return TAVLORA_VERSION; }

std::string CliVersionText() { return std::string("tavlora ") + CliVersion(); }

namespace {

// Works in two passes: the loop fills options and words without knowing the command, then the
// words are judged. From "upload a.png --retries 5 -q" come the words upload and a.png, retries 5
// and quiet true. This is why options may stand before or after the command.
CliCommandLine ParseLine(const std::vector<std::string>& aArguments) {
  CliOptions options;
  std::vector<std::string> words;
  bool optionsEnded = false, version = false;
  for (size_t i = 0; i < aArguments.size(); ++i) {
    const std::string& argument = aArguments[i];
    // Only a double dash starts an option here, so a negative value stays a word and "set
    // linkStyle -1" needs no "--" before the number.
    if (optionsEnded || argument.compare(0, 2, "--") != 0) {
      // Means help only before any word; later it is an ordinary argument. --help, in contrast,
      // works after the command as well.
      if (argument == "-h" && !optionsEnded && words.empty()) {
        words.push_back("help");
        continue;
      }
      if ((argument == "-q" || argument == "-v") && !optionsEnded) {
        (argument == "-q" ? options.quiet : options.verbose) = true;
        continue;
      }
      words.push_back(argument);
      continue;
    }
    // The first "--" is dropped. From then on the test above sends each argument to the words, a
    // second "--" included.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument, value;
    // Splits at the first equals sign, so the value may hold more of them: "--tags=a=b" gives the
    // name --tags and the value "a=b".
    const size_t equals = argument.find('=');
    bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    if (name == "--slideshow") {
      if (inlineValue) return Bad(name + " takes no value");
      options.page.slideshow = true;
      continue;
    }
    if (name == "--json" || name == "--display" || name == "--help" || name == "--quiet" ||
        name == "--verbose" || name == "--version") {
      if (inlineValue) return Bad(name + " takes no value");
      if (name == "--json") options.json = true;
      if (name == "--quiet") options.quiet = true;
      if (name == "--verbose") options.verbose = true;
      if (name == "--display") options.display = true;
      // Put in front, so that help becomes the command whatever else was typed: "upload a.png
      // --help" gives the words help, upload, a.png.
      if (name == "--help") words.insert(words.begin(), "help");
      // Only noted here, since options that shape the output, such as --json, may still follow.
      if (name == "--version") version = true;
      continue;
    }
    // An option needs both its name here and a branch below: without the name it is refused as
    // unknown, without the branch its value is silently dropped. The page options with a value are
    // known to IsPageOptionWithValue instead.
    static const char* const kWithValue[] = {"--profile", "--host-profile", "--module", "--service",
                                             "--on-error", "--timeout", "--retries", "--effect",
                                             "--background", "--size", "--tags", "--port"};
    bool known = false;
    for (const char* option : kWithValue) known = known || name == option;
    known = known || IsPageOptionWithValue(name);
    if (!known) return Bad("unknown option " + name);
    if (!inlineValue) {
      if (i + 1 >= aArguments.size()) return Bad(name + " needs a value");
      // Takes the next argument whatever it looks like, and moves the index on so that it is not
      // read again. "--tags --json" makes the tag text "--json".
      value = aArguments[++i];
    }
    unsigned long long number = 0;
    if (IsPageOptionWithValue(name)) {
      const std::string wrong = ParsePageOption(name, value, options.page);
      if (!wrong.empty()) return Bad(wrong);
    } else if (name == "--profile") {
      if (value.empty()) return Bad("--profile needs a folder");
      options.profile = value;
    } else if (name == "--host-profile") {
      options.hostProfile = value;
    } else if (name == "--module") {
      options.module = value;
    } else if (name == "--service") {
      if (!IsHostAndPort(value)) return Bad("--service takes HOST:PORT");
      options.service = value;
    } else if (name == "--on-error") {
      if (value != "yes" && value != "no" && value != "cancel")
        return Bad("--on-error takes yes, no or cancel");
      options.onError = value;
    } else if (name == "--timeout") {
      // The upper bound is one day, 86400 seconds. Zero is refused here, while --retries below
      // accepts it.
      if (!ParseUnsigned(value, 24 * 60 * 60, number) || number == 0)
        return Bad("--timeout takes a number of seconds from 1 to 86400");
      options.stallSeconds = static_cast<unsigned>(number);
    } else if (name == "--retries") {
      if (!ParseUnsigned(value, 100, number)) return Bad("--retries takes a number from 0 to 100");
      options.retries = static_cast<unsigned>(number);
    } else if (name == "--effect") {
      // What is kept is the code, not the name typed: "Circles" becomes "trans1". No code is
      // empty, so an empty field later means that the option was not given; the same holds for the
      // background and the size.
      const char* code = CodeOf(kEffects, value);
      if (!code) return Bad("--effect takes one of " + Names(kEffects));
      options.effect = code;
    } else if (name == "--background") {
      const char* code = CodeOf(kBackgrounds, value);
      if (!code) return Bad("--background takes one of " + Names(kBackgrounds));
      options.background = code;
    } else if (name == "--size") {
      const char* label = CodeOf(kSlideshowSizes, value);
      if (!label) return Bad("--size takes one of " + Names(kSlideshowSizes));
      options.size = label;
    } else if (name == "--port") {
      // Port 0 is refused because 0 in CliOptions::port stands for a port that was not given.
      if (!ParseUnsigned(value, 65535, number) || number == 0)
        return Bad("--port takes a port number from 1 to 65535");
      options.port = static_cast<unsigned>(number);
    } else if (name == "--tags") {
      if (value.empty()) return Bad("--tags needs a text");
      options.tags = value;
      options.tagsGiven = true;
    }
  }
  // --version alone, or with the options that shape its output.
  if (version) {
    // The word that --help adds counts too, so --version together with --help is refused.
    if (!words.empty()) return Bad("--version takes no command");
    CliCommandLine line;
    line.options = options;
    line.verdict = CliCommandLine::Verdict::kVersion;
    return line;
  }
  if (words.empty()) return Bad("no command");
  const CommandUsage* command = FindCommand(words[0]);
  if (!command) return Bad("unknown command '" + words[0] + "'");
  options.command = words[0];
  options.arguments.assign(words.begin() + 1, words.end());
  // The verdict starts as kBadUsage and becomes kRun only after the last check.
  CliCommandLine line;
  line.options = options;
  // Returns before the argument check, because after --help the other words typed are still among
  // the arguments and would be refused.
  if (options.command == "help") {
    line.verdict = CliCommandLine::Verdict::kHelp;
    return line;
  }
  const std::string wrong = command->check(options.arguments);
  // Joins the two forms of message: "upload needs at least one FILE" with a space, "set:
  // hasHistory is read-only" without.
  if (!wrong.empty()) return Bad(options.command + (wrong[0] == ':' ? "" : " ") + wrong);
  // Comes after the command's own check, so a page command has at least one argument by now.
  const std::string wrongPage =
      CheckPageOptions(options.command, options.arguments, options.page, options.tagsGiven,
                       options.display);
  if (!wrongPage.empty()) return Bad(wrongPage);
  // The options that belong to one command.
  const bool slideshowOptions =
      !options.effect.empty() || !options.background.empty() || !options.size.empty();
  if (slideshowOptions && options.command != "slideshow")
    return Bad("--effect, --background and --size are options of slideshow");
  // page takes --tags too, for its image's tag action (CheckPageOptions).
  if (options.command == "tag" && !options.tagsGiven) return Bad("tag needs --tags TEXT");
  if (options.tagsGiven && options.command != "tag" && options.command != "page")
    return Bad("--tags is an option of tag and of page ... tag");
  if (options.port && options.command != "serve") return Bad("--port is an option of serve");
  // The Open dialog waits for a person: only on a display someone sees.
  if (options.command == "choose" && !options.display)
    return Bad("choose shows the Open dialog; run it with --display");
  line.verdict = CliCommandLine::Verdict::kRun;
  return line;
}

}  // namespace

// ParseLine stops at the first error and returns default options, so json and quiet are looked for
// again over the whole line. In "upload --bogus --json" the reading ends at --bogus, yet the error
// is still printed as a JSON document.
CliCommandLine ParseCliCommandLine(const std::vector<std::string>& aArguments) {
  CliCommandLine line = ParseLine(aArguments);
  if (line.verdict != CliCommandLine::Verdict::kBadUsage) return line;
  for (const std::string& argument : aArguments) {
    // After "--" a "--json" is a plain argument, such as a file name, and must not change the form
    // of the error.
    if (argument == "--") break;
    if (argument == "--json") line.options.json = true;
    if (argument == "-q" || argument == "--quiet") line.options.quiet = true;
  }
  return line;
}
