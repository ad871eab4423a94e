// A picture put on the stand-in service past the host and the module, so
// that a page can show an image that is already on the service.
#pragma once

#include <string>

#include "tests/support/StandInService.h"

// Uploads the bytes of aFile as aName (POST / with xml=yes, straight to
// 127.0.0.1); the answer's image link ("http://imgN.D/i/CODE/NAME"), or
// empty when the service did not take it.
std::string UploadToService(const StandInService& aService, const std::wstring& aFile,
                            const std::string& aName);
