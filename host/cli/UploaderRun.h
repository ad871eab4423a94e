// The shared body of the commands that run one of the uploader's run
// methods, called as the toolbar's scripts call them: a new uploader whose
// target is the toolbar service takes the command's items.
#pragma once

#include <string>
#include <vector>

#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "win/ScopedVariant.h"

// An uploader call that starts a run for the items.
using UploaderCall = nsresult (*)(nsIFileUploader*, nsIToolbarService*,
                                  const std::vector<std::wstring>&);

// The items of aArguments run through aCall; returns the exit code.
int RunUploaderCommand(const std::vector<std::string>& aArguments, UploaderCall aCall);

// The toolbar's public status, as the scripts pass it to the run methods.
VARIANT_BOOL PublicStatus(nsIToolbarService* aToolbar);
