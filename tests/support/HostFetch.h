// A page fetched through the running host, as the browser would fetch it:
// through its proxy (unless the URL names 127.0.0.1) and into its cookie jar.
#pragma once

#include <string>

// A blocking GET of aUrl. A failed step fails the calling test fatally:
// call it inside ASSERT_NO_FATAL_FAILURE.
void FetchThroughHost(const std::string& aUrl);
