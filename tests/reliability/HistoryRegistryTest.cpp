// A history in the registry that another program, a broken disk or an old
// version left behind: values of a megabyte, values of the wrong type, odd
// byte counts, no terminator, lone surrogates. The toolbar service loads
// it at start without harm and pastes what it loaded safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/runtime/MessageLoop.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/Services.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "win/ScopedRegKey.h"

namespace {

const wchar_t kHistoryKey[] = L"Software\\GeckoTavloraToolbar\\History";

void SetValue(HKEY aKey, const std::wstring& aName, DWORD aType, const void* aData, size_t aBytes) {
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueExW(aKey, aName.c_str(), 0, aType, static_cast<const BYTE*>(aData),
                           static_cast<DWORD>(aBytes)));
}
void SetText(HKEY aKey, const std::wstring& aName, const std::wstring& aText) {
  SetValue(aKey, aName, REG_SZ, aText.c_str(), (aText.size() + 1) * sizeof(wchar_t));
}
std::wstring Name(int aEntry, const wchar_t* aField) {
  return L"history(" + std::to_wstring(aEntry) + L")." + aField;
}

class HistoryRegistryTest : public ReliabilityTest {
 protected:
  void BeforeStart() override {
    win::ScopedRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kHistoryKey, KEY_WRITE));
    const HKEY history = key.Get();
    std::mt19937 random(RunSeed("history", 1224));

    // 0: a link of a megabyte of characters.
    SetText(history, Name(0, L"image_name"), L"big.png");
    SetText(history, Name(0, L"image_link"),
            L"http://i.tavlora.test/i/x/" + std::wstring(1000000, L'a'));
    SetText(history, Name(0, L"ad_link"), L"http://www.tavlora.test/image.php?id=x");
    // 1: odd bytes: a text of an odd byte count without terminator, a zero
    // inside a text, lone surrogates and markup, a binary name.
    SetValue(history, Name(1, L"image_link"), REG_SZ, L"h/t/p", 9);
    const wchar_t inner[] = L"http://h/a\0javascript:x()";
    SetValue(history, Name(1, L"thumb_link"), REG_SZ, inner, sizeof inner - sizeof(wchar_t));
    SetText(history, Name(1, L"ad_link"), L"\xD800http://h/\"><script>x()</script>\xDFFF");
    const unsigned char binary[] = {0xFF, 0xFE, 0x00, 0xD8, 0x41};
    SetValue(history, Name(1, L"image_name"), REG_BINARY, binary, sizeof binary);
    // 2: a megabyte of random code units, and a value of another text type.
    std::wstring noise(1 << 19, L' ');
    for (wchar_t& c : noise)
      c = static_cast<wchar_t>(std::uniform_int_distribution<int>(1, 0xFFFF)(random));
    SetText(history, Name(2, L"image_link"), noise);
    SetValue(history, Name(2, L"thumb_link"), REG_EXPAND_SZ, L"%TEMP%\\x", 18);
    // 3: a number where the link should be, which ends the loaded history.
    const DWORD number = 7;
    SetValue(history, Name(3, L"image_link"), REG_DWORD, &number, sizeof number);
    SetText(history, Name(4, L"image_link"), L"http://h/never/loaded.png");
  }
};

TEST_F(HistoryRegistryTest, OddAndHugeValuesLoadWithoutHarm) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  PRBool hasHistory = PR_FALSE;
  ASSERT_EQ(NS_OK, toolbar->GetHasHistory(&hasHistory));
  EXPECT_EQ(PR_TRUE, hasHistory);

  ComPtr<HtmlDocument> page = MakePage(1);
  ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
  size_t loaded = 0, pastedLinks = 0, appended = 0;
  FigureLine line("history");
  line.Add("entries loaded", loaded);
  line.Add("links pasted", pastedLinks);
  line.Add("uploads appended", appended);
  for (PRUint32 entry = 0; entry < 5; ++entry) {
    SCOPED_TRACE(entry);
    const nsresult rv =
        toolbar->PasteHistoryItem(static_cast<nsIDOMHTMLDocument*>(page.Get()), entry);
    if (rv == NS_ERROR_ILLEGAL_VALUE) break;  // past the loaded entries
    ASSERT_EQ(NS_OK, rv);
    ++loaded;
  }
  // Entries 0 to 2 load; the number in entry 3 is no link and ends the list.
  EXPECT_EQ(3u, loaded);
  const std::vector<std::wstring> pasted = Links(textArea->value());
  pastedLinks = pasted.size();
  ASSERT_EQ(3u, pasted.size());
  for (const std::wstring& link : pasted) {
    EXPECT_EQ(12, std::count(link.begin(), link.end(), L'"')) << Narrow(link.substr(0, 300));
    EXPECT_EQ(3, std::count(link.begin(), link.end(), L'<')) << Narrow(link.substr(0, 300));
    EXPECT_EQ(std::wstring::npos, link.find(L"javascript:")) << Narrow(link.substr(0, 300));
  }
  EXPECT_LE(1000000, std::count(pasted[0].begin(), pasted[0].end(), L'a')) << "the long link whole";

  // The next upload is appended after what was loaded, as entry 3.
  {
    ComPtr<nsIFileUploader> uploader = NewUploader();
    ComPtr<nsIUploadHistorySink> history;
    ASSERT_EQ(NS_OK, GetServiceByContractID("@TavloraCorp/TavloraCom;1", history));
    ASSERT_EQ(NS_OK, uploader->SetCallback(history.Get()));
    ASSERT_EQ(NS_OK, uploader->SetTarget(textArea->AsNode()));
    ASSERT_EQ(NS_OK, UploadFiles(uploader.Get(), {MakeImage(L"after.png")}));
  }
  ASSERT_TRUE(WaitForRunsToEnd());
  appended = HistoryValue(3, L"image_link").find(L"/after.png") != std::wstring::npos ? 1 : 0;
  EXPECT_EQ(1u, appended) << Narrow(HistoryValue(3, L"image_link").substr(0, 300));
}

}  // namespace
