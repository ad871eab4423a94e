#include "host/cli/Commands.h"

#include <windows.h>

#include "host/cli/CliContext.h"
#include "host/cli/RunCommands.h"
#include "host/cli/SettingsCommands.h"
#include "host/cli/StatusCommand.h"

const CliCommand kCliCommands[] = {
    {"status", "the registered components, the start-up entry, the settings and the history size",
     RunStatusCommand},
    {"upload", "FILE...: the files dropped on a text area; prints the pasted links",
     RunUploadCommand},
    {"drop", "FILE...: the files dropped on the toolbar; prints the pages opened", RunDropCommand},
    {"paste", "INDEX: a history entry pasted into a page with two text areas", RunPasteCommand},
    {"choose", "the Open dialog of the Upload command (needs --display)", RunChooseCommand},
    {"history", "the upload history from the registry, oldest first", RunHistoryCommand},
    {"get", "NAME: a settings attribute of the toolbar service", RunGetCommand},
    {"set", "NAME VALUE: change a settings attribute", RunSetCommand},
    {nullptr, nullptr, nullptr},
};

CliContext& Cli() {
  static CliContext context;
  return context;
}

const CliCommand* FindCliCommand(const std::string& aName) {
  for (const CliCommand* command = kCliCommands; command->name; ++command)
    if (aName == command->name) return command;
  return nullptr;
}

