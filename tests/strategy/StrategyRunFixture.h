// The fixture of whole runs against the stand-in service: a started host
// that sends every request through the service, a fresh test uploader, a
// temporary folder, and the uploads the service logged since the test
// began.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "formats/MultipartForm.h"
#include "tests/strategy/StrategyHarness.h"
#include "tests/support/ServiceLog.h"
#include "tests/support/StandInServiceSuite.h"
#include "tests/support/TestHost.h"

inline const std::wstring kDialogCaption = L"Tavlora\u00AE - Image Hosting";
inline const std::wstring kErrorCaption = L"Upload error";

// One upload request as the service logged it (file parts: the file name).
using LoggedUpload = LoggedRequest;

class StrategyRunTest : public StandInServiceSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStartError.empty()) << sStartError;
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start(false));
    mUploader = std::make_unique<CTestUploader>();
    sService->UseAsProxy();
    ASSERT_TRUE(sService->ResetFaults());
    mLogStart = sService->LogLines().size();
  }
  void TearDown() override {
    mUploader.reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }

  std::wstring Image(const wchar_t* aName) {
    const std::wstring path = mFolder.File(aName);
    MakeTestFile(path, 200);
    return path;
  }

  // A new image file uploaded to the service past the host: its image
  // link, empty when the service took none. The uploads that the test
  // looks at are those logged after it.
  std::wstring HostImage(const wchar_t* aName) {
    CDiskFile file;
    if (!file.OpenForReading(Narrow(Image(aName)))) return std::wstring();
    CMultipartForm form;
    form.AddField("xml", "yes");
    form.AddFile("fileupload", file, "image/png");
    std::string header = form.GetHeaderText();
    header.resize(header.find("\r\n") + 2);  // the content type; the length is WinHTTP's
    const std::string body(reinterpret_cast<const char*>(form.body().data()), form.body().length());
    std::string answer;
    RawHttp(sService->port(), L"POST", L"/", body, AnsiToWide(header), &answer);
    mLogStart = sService->LogLines().size();
    const size_t start = answer.find("<image_link>");
    const size_t end = answer.find("</image_link>");
    if (start == std::string::npos || end == std::string::npos) return std::wstring();
    return AnsiToWide(answer.substr(start + 12, end - start - 12));
  }

  // The uploads logged since the test began (or since the last HostImage).
  std::vector<LoggedUpload> Uploads() const {
    std::vector<LoggedUpload> uploads;
    const std::vector<std::string> lines = sService->LogLines();
    for (size_t i = mLogStart; i < lines.size(); ++i) {
      LoggedUpload upload = ParseLoggedRequest(lines[i]);
      if (upload.method != "POST" || upload.url.find("/_control/") != std::string::npos) continue;
      uploads.push_back(std::move(upload));
    }
    return uploads;
  }
  std::string UploadedFiles() const {
    std::string names;
    for (const LoggedUpload& upload : Uploads())
      names += (names.empty() ? "" : ",") + upload.Field("fileupload");
    return names;
  }

  // Sets a fault on the next request to aPath once the post task has heard
  // of aAfterItems accepted items.
  void FaultAfter(int aAfterItems, const std::string& aMode, const std::string& aPath = "/") {
    if (aAfterItems == 0) {
      ASSERT_TRUE(sService->SetFault(aPath, aMode, 1));
      return;
    }
    mUploader->onTaskCall = [this, aAfterItems, aMode, aPath,
                             seen = 0](const std::wstring& aEntry) mutable {
      if (aEntry.rfind(L"AddItem", 0) == 0 && ++seen == aAfterItems) {
        EXPECT_TRUE(sService->SetFault(aPath, aMode, 1));
      }
    };
  }

  std::wstring Progress() const {
    wchar_t text[256] = L"";
    GetDlgItemTextW(mUploader->progress().GetHwnd(), 204, text, 256);
    return text;
  }
  int ProgressPos() const {
    return static_cast<int>(
        SendDlgItemMessageW(mUploader->progress().GetHwnd(), 205, PBM_GETPOS, 0, 0));
  }
  bool ProgressVisible() const { return IsWindowVisible(mUploader->progress().GetHwnd()) != FALSE; }

  TestHost mHost;
  TempFolder mFolder;
  size_t mLogStart = 0;
  // Made once the host runs: its poster takes the host's managers.
  std::unique_ptr<CTestUploader> mUploader;
};

