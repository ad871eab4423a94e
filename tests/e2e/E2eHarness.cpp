#include "tests/e2e/E2eHarness.h"

#include <gdiplus.h>

#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/WebNavigation.h"
#include "platform/Services.h"

const wchar_t kProgressCaption[] = L"Tavlora\u00AE - Image Hosting";
const wchar_t kUploadErrorCaption[] = L"Upload error";

VARIANT BstrArray(const std::vector<std::wstring>& aItems) {
  VARIANT value;
  VariantInit(&value);
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(aItems.size()));
  for (LONG i = 0; i < static_cast<LONG>(aItems.size()); ++i) {
    BSTR text = SysAllocString(aItems[i].c_str());
    SafeArrayPutElement(array, &i, text);
    SysFreeString(text);
  }
  V_VT(&value) = VT_ARRAY | VT_BSTR;
  V_ARRAY(&value) = array;
  return value;
}

VARIANT EmptyVariant() {
  VARIANT value;
  VariantInit(&value);
  return value;
}

VARIANT BoolVariant(bool aValue) {
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_BOOL;
  V_BOOL(&value) = aValue ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

void E2eTest::SetUp() {
  ClearToolbarRegistry();
  ASSERT_TRUE(mService.Start()) << mService.error();
  ASSERT_EQ(NS_OK, mHost.Start());
  mService.UseAsProxy();
  ASSERT_EQ(NS_OK, mScripts.Install());
  mBaseQuitObservers = QuitObservers();
}

void E2eTest::TearDown() {
  mScripts.Uninstall();
  mHost.Quit();
  ClearToolbarRegistry();
}

size_t E2eTest::QuitObservers() const {
  return Host::observers()->CountObservers("quit-application-granted");
}

ComPtr<nsIFileUploader> E2eTest::NewUploader() {
  ComPtr<nsIFileUploader> uploader;
  EXPECT_EQ(NS_OK, CreateInstanceByContractID("@TavloraCorp/nsFileUploader;1", uploader));
  return uploader;
}

ComPtr<nsIToolbarService> E2eTest::Toolbar() {
  ComPtr<nsIToolbarService> toolbar;
  EXPECT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", toolbar));
  return toolbar;
}

namespace {

int PngEncoder(CLSID* aClsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      *aClsid = encoders[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

std::wstring E2eTest::MakeImage(const std::wstring& aName, int aSide) {
  std::wstring path = mFiles.File(aName);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  {
    Gdiplus::Bitmap bitmap(aSide, aSide, PixelFormat24bppRGB);
    for (int y = 0; y < aSide; ++y)
      for (int x = 0; x < aSide; ++x)
        bitmap.SetPixel(x, y, Gdiplus::Color(255, static_cast<BYTE>(x * 30), 90,
                                             static_cast<BYTE>(y * 30)));
    CLSID png;
    if (PngEncoder(&png) >= 0) bitmap.Save(path.c_str(), &png, nullptr);
  }
  Gdiplus::GdiplusShutdown(token);
  return path;
}

nsresult E2eTest::UploadFiles(nsIFileUploader* aUploader,
                              const std::vector<std::wstring>& aPaths) {
  VARIANT items = BstrArray(aPaths);
  nsresult rv = aUploader->UploadFiles(items, EmptyVariant(), VARIANT_TRUE, EmptyVariant(),
                                       EmptyVariant());
  VariantClear(&items);
  return rv;
}

void E2eTest::Pump(DWORD aMs) {
  MessageLoop::RunUntil([] { return false; }, aMs);
}

bool E2eTest::WaitForRunEnd(DWORD aTimeoutMs) {
  return MessageLoop::RunUntil([this] { return QuitObservers() <= mBaseQuitObservers; },
                               aTimeoutMs);
}

void E2eTest::SignIn(const std::string& aUser) {
  ComPtr<WebNavigation> window(new WebNavigation());
  std::wstring url = L"http://reg.tavlora.test/v_images.php?login=" +
                     std::wstring(aUser.begin(), aUser.end());
  window->LoadURI(url.c_str(), 0, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window->WaitForLoads(5000));
}

std::vector<std::string> E2eTest::UploadLog() const {
  std::vector<std::string> uploads;
  for (const std::string& line : mService.LogLines())
    if (line.rfind("POST http://tavlora.test/ ", 0) == 0 ||
        line.rfind("POST http://tavlora.test:80/ ", 0) == 0)
      uploads.push_back(line);
  return uploads;
}
