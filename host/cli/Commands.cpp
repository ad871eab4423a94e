/*
 * Maps command names to the functions that run them and holds the one context they share. The
 * lookup walks the table from the top and stops at the row whose name is null, so a new command's
 * row has to stand above that one to be found.
 */
#include "host/cli/Commands.h"

#include "host/cli/AccountCommands.h"
#include "host/cli/CliContext.h"
#include "host/cli/InterfacesCommand.h"
#include "host/cli/PageCommands.h"
#include "host/cli/UploadCommands.h"
#include "host/cli/UploaderCommands.h"
#include "host/cli/SettingsCommands.h"
#include "host/cli/StatusCommand.h"

const CliCommand kCliCommands[] = {
    {"status", RunStatusCommand},   {"upload", RunUploadCommand}, {"drop", RunDropCommand},
    {"paste", RunPasteCommand},     {"choose", RunChooseCommand}, {"history", RunHistoryCommand},
    {"get", RunGetCommand},         {"set", RunSetCommand},
    {"page", RunPageCommand},       {"slideshow-files", RunSlideshowFilesCommand},
    {"transload", RunTransloadCommand}, {"slideshow", RunSlideshowCommand},
    {"blog", RunBlogCommand},       {"tag", RunSignedInTagCommand},
    {"interfaces", RunInterfacesCommand},
    {"login", RunLoginCommand},     {"logout", RunLogoutCommand},
    {nullptr, nullptr},
};

// Built on the first call and kept until the process ends, so state left by one command is still
// there for the next.
CliContext& Cli() {
  static CliContext context;
  return context;
}

// Matches the whole name, case included; an unknown name gives null, which the caller must test
// before using run.
const CliCommand* FindCliCommand(const std::string& aName) {
  for (const CliCommand* command = kCliCommands; command->name; ++command)
    if (aName == command->name) return command;
  return nullptr;
}
