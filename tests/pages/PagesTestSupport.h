// Shared pieces of the page tests: a host with the stand-in service as its
// proxy, a location listener, streams and a hand-made multipart form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/StringInputStream.h"
#include "platform/ComPtr.h"
#include "tests/support/LocationRecorder.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestHost.h"

inline ComPtr<nsIInputStream> StreamOf(const std::string& aBytes) {
  return ComPtr<nsIInputStream>(new StringInputStream(aBytes));
}

// A multipart body as the module writes it, and its header text.
struct HandMadeForm {
  std::string body;
  std::string headerText;
};
inline HandMadeForm PicturesForm(const std::vector<std::string>& aIds) {
  const std::string boundary = "B-O-U-N-D-A-R-Y-pages";
  HandMadeForm form;
  for (const std::string& id : aIds)
    form.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"id[]\"\r\n\r\n" +
                 id + "\r\n";
  form.body += "--" + boundary + "--\r\n";
  form.headerText = "Content-type: multipart/form-data, boundary=" + boundary +
                    "\r\nContent-length: " + std::to_string(form.body.size()) + "\r\n";
  return form;
}

// The host (with or without the module) routed through a fresh stand-in service.
class ServiceFixture : public ::testing::Test {
 protected:
  void StartWithService(bool aWithModule) {
    ClearToolbarRegistry();
    ASSERT_TRUE(mService.Start()) << mService.error();
    ASSERT_EQ(NS_OK, mHost.Start(aWithModule));
    mService.UseAsProxy();
  }
  void TearDown() override {
    mHost.Quit();
    ClearToolbarRegistry();
  }
  // Log lines of the service that contain aText.
  std::vector<std::string> LogLinesWith(const std::string& aText) const {
    std::vector<std::string> lines;
    for (const std::string& line : mService.LogLines())
      if (line.find(aText) != std::string::npos) lines.push_back(line);
    return lines;
  }

  StandInService mService;
  TestHost mHost;
};
