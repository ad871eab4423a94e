// The upload history of the real DLL in the real registry. Each check makes a
// fresh toolbar service instance (which loads the history as a new browser
// start would) and reads what it loaded back from the announcement, which
// writes the number of loaded entries to "pasteCurSize".
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "formats/ImageInfo.h"
#include "host/runtime/Host.h"
#include "idl/nsIToolbarService.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserver.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"
#include "tests/support/ToolbarPrefs.h"

namespace {

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start());
  }
  void TearDown() override {
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // A toolbar service instance that has just loaded the registry's history.
  static ComPtr<nsIUploadHistorySink> FreshToolbar() {
    ComPtr<nsIUploadHistorySink> sink;
    sink.QueryFrom(CreateComponent(TOOLBAR_CONTRACTID).Get());
    EXPECT_TRUE(sink);
    return sink;
  }

  // How many entries a fresh instance loads.
  static PRInt32 LoadedCount() {
    ComPtr<nsIObserver> observer;
    observer.QueryFrom(FreshToolbar().Get());
    if (!observer) return -1;
    observer->Observe(nullptr, "prefservice:before-read-userprefs", nullptr);
    return IntPref("pasteCurSize").value_or(-1);
  }

  static CImageInfo Record(const std::wstring& aTag) {
    CImageInfo record;
    record.SetNameFromPath((L"C:\\pictures\\" + aTag + L".jpg").c_str());
    record.SetImageLink((L"http://img.tavlora.test/up/" + aTag + L"/image.jpg").c_str());
    record.thumbLink = L"http://img.tavlora.test/up/" + aTag + L"/thumb.jpg";
    record.adLink = L"http://www.tavlora.test/view/" + aTag;
    record.donePage = L"http://www.tavlora.test/done/" + aTag;
    return record;
  }

  static std::wstring RecordLink(const std::wstring& aTag) {
    return *Record(aTag).imageLink;
  }

  static void Add(nsIUploadHistorySink* aSink, const std::wstring& aTag) {
    CImageInfo record = Record(aTag);
    EXPECT_EQ(NS_OK, aSink->AddHistoryEntry(&record));
  }

  // The image links of entries 0 .. aCount - 1, and none at aCount.
  static void ExpectLinks(const std::vector<std::wstring>& aLinks) {
    for (unsigned n = 0; n < aLinks.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(aLinks[n], HistoryLink(n).value_or(L"<missing>"));
    }
    EXPECT_TRUE(HistoryEntryGone(static_cast<unsigned>(aLinks.size())));
  }

  TestHost mHost;
};

TEST_F(HistoryTest, AFullHistoryDropsItsOldestEntry) {
  SetIntPref("pasteMax", 3);
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  Add(toolbar.Get(), L"A");
  Add(toolbar.Get(), L"B");
  Add(toolbar.Get(), L"C");
  ExpectLinks({RecordLink(L"A"), RecordLink(L"B"), RecordLink(L"C")});
  EXPECT_EQ(3, IntPref("pasteCurSize").value_or(-1));

  Add(toolbar.Get(), L"D");
  ExpectLinks({RecordLink(L"B"), RecordLink(L"C"), RecordLink(L"D")});
  EXPECT_EQ(L"D.jpg", ReadHistoryValue(2, L"image_name").value_or(RegistryText{}).text);
  EXPECT_EQ(L"http://img.tavlora.test/up/D/thumb.jpg",
            ReadHistoryValue(2, L"thumb_link").value_or(RegistryText{}).text);
  EXPECT_EQ(L"http://www.tavlora.test/view/D",
            ReadHistoryValue(2, L"ad_link").value_or(RegistryText{}).text);
  EXPECT_EQ(3, IntPref("pasteCurSize").value_or(-1));  // unchanged once full
  EXPECT_EQ(3, LoadedCount());
}

TEST_F(HistoryTest, WithoutPasteMaxTheHistoryHoldsTen) {
  ClearPref("pasteMax");
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  std::vector<std::wstring> links;
  for (int i = 0; i < 11; ++i) {
    Add(toolbar.Get(), L"R" + std::to_wstring(i));
    if (i > 0) links.push_back(RecordLink(L"R" + std::to_wstring(i)));
  }
  ExpectLinks(links);
  EXPECT_EQ(10, LoadedCount());
}

TEST_F(HistoryTest, AGapEndsTheLoadAndTheNextAppendFillsIt) {
  SeedHistory(0, 2);
  SeedHistory(3, 1);
  EXPECT_EQ(2, LoadedCount());

  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  Add(toolbar.Get(), L"N");
  ExpectLinks({SeededLink(0), SeededLink(1), RecordLink(L"N"), SeededLink(3)});
  EXPECT_EQ(4, LoadedCount());
}

// The stored history stays oldest first when "pasteMax" is lowered: what
// lies at or beyond the limit goes at the next append, so that raising the
// limit again brings back no older entry after a newer one.
TEST_F(HistoryTest, LoweringPasteMaxKeepsTheStoredHistoryOldestFirst) {
  SeedHistory(0, 10);
  SeedHistory(12, 1);  // beyond a gap
  SetIntPref("pasteMax", 5);
  EXPECT_EQ(5, LoadedCount());

  // Full at 5: entry 0 goes, the others move down, the new one is entry 4,
  // and nothing is left from 5 on.
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  Add(toolbar.Get(), L"N");
  ExpectLinks({SeededLink(1), SeededLink(2), SeededLink(3), SeededLink(4), RecordLink(L"N")});
  for (unsigned n : {5u, 6u, 7u, 8u, 9u, 12u}) EXPECT_TRUE(HistoryEntryGone(n)) << n;
  EXPECT_EQ(5, LoadedCount());

  SetIntPref("pasteMax", 10);
  EXPECT_EQ(5, LoadedCount());
  Add(FreshToolbar().Get(), L"M");
  ExpectLinks({SeededLink(1), SeededLink(2), SeededLink(3), SeededLink(4), RecordLink(L"N"),
               RecordLink(L"M")});
}

// Lowered while the history is loaded: the append drops as many of the
// oldest entries as it takes for the new one to be the last the limit keeps.
TEST_F(HistoryTest, PasteMaxLoweredWhileLoadedDropsEnoughOldEntries) {
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  for (const wchar_t* tag : {L"A", L"B", L"C", L"D", L"E", L"F"}) Add(toolbar.Get(), tag);
  SetIntPref("pasteMax", 3);
  Add(toolbar.Get(), L"N");
  ExpectLinks({RecordLink(L"E"), RecordLink(L"F"), RecordLink(L"N")});
  EXPECT_EQ(3, LoadedCount());
  // The next one drops only the oldest.
  Add(toolbar.Get(), L"O");
  ExpectLinks({RecordLink(L"F"), RecordLink(L"N"), RecordLink(L"O")});
}

TEST_F(HistoryTest, PasteMaxBelowOneKeepsNoEntries) {
  for (PRInt32 limit : {0, -1}) {
    SCOPED_TRACE(limit);
    ClearToolbarRegistry();
    SeedHistory(0, 2);
    SetIntPref("pasteMax", limit);
    SetIntPref("pasteCurSize", 5);
    ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
    ComPtr<nsIToolbarService> service;
    service.QueryFrom(toolbar.Get());
    PRBool hasHistory = PR_TRUE;
    EXPECT_EQ(NS_OK, service->GetHasHistory(&hasHistory));
    EXPECT_EQ(PR_FALSE, hasHistory);
    Add(toolbar.Get(), L"N");
    ExpectLinks({SeededLink(0), SeededLink(1)});
    EXPECT_EQ(5, IntPref("pasteCurSize").value_or(-1));
    EXPECT_EQ(NS_OK, service->GetHasHistory(&hasHistory));
    EXPECT_EQ(PR_FALSE, hasHistory);
  }
}

TEST_F(HistoryTest, AbsentFieldsAreDeletedAndEmptyOnesStored) {
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  CImageInfo record;
  record.name = L"";
  record.SetImageLink(L"http://img.tavlora.test/a/b/c.jpg");
  record.adLink = L"";
  // thumbLink stays absent
  EXPECT_EQ(NS_OK, toolbar->AddHistoryEntry(&record));

  struct Stored {
    const wchar_t* field;
    std::optional<std::wstring> text;
  };
  const Stored expected[] = {
      {L"image_name", L""},
      {L"image_link", L"http://img.tavlora.test/a/b/c.jpg"},
      {L"thumb_link", std::nullopt},
      {L"ad_link", L""},
  };
  for (const Stored& row : expected) {
    SCOPED_TRACE(row.field);
    std::optional<RegistryText> value = ReadHistoryValue(0, row.field);
    ASSERT_EQ(row.text.has_value(), value.has_value());
    if (!value) continue;
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value->type);
    EXPECT_EQ(static_cast<DWORD>((row.text->size() + 1) * 2), value->bytes);
    EXPECT_EQ(*row.text, value->text);
  }
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->AddHistoryEntry(nullptr));
}

TEST_F(HistoryTest, ShiftingAnEntryWithoutThumbnailDeletesTheThumbnailValue) {
  SeedHistory(0, 3);
  // Entry 1 has no thumbnail: moving it onto entry 0 must delete entry 0's.
  DeleteHistoryValue(1, L"thumb_link");
  SetIntPref("pasteMax", 3);
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  Add(toolbar.Get(), L"N");
  ExpectLinks({SeededLink(1), SeededLink(2), RecordLink(L"N")});
  EXPECT_FALSE(ReadHistoryValue(0, L"thumb_link").has_value());
  EXPECT_TRUE(ReadHistoryValue(1, L"thumb_link").has_value());
}

}  // namespace

namespace {

// Links around the length one registry query reads at once (254 characters
// and its zero fill the first buffer exactly) keep every character through
// the load and through the shift of a full history.
TEST_F(HistoryTest, LinksOfAnyLengthSurviveTheShift) {
  SetIntPref("pasteMax", 2);
  const size_t kFixed = RecordLink(L"").size();
  for (size_t length : {size_t{254}, size_t{255}, size_t{256}, size_t{600}}) {
    SCOPED_TRACE(length);
    ClearToolbarRegistry();
    const std::wstring tag(length - kFixed, L'x');
    ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
    Add(toolbar.Get(), L"A");
    Add(toolbar.Get(), tag);
    Add(toolbar.Get(), L"C");
    ASSERT_EQ(length, RecordLink(tag).size());
    ExpectLinks({RecordLink(tag), RecordLink(L"C")});
    EXPECT_EQ(2, LoadedCount());
  }
}

// The toolbar service keeps its keys open between appends; when another
// program has deleted them meanwhile, the next entry is still stored.
TEST_F(HistoryTest, AnAppendAfterTheKeyWasDeletedIsStillStored) {
  ComPtr<nsIUploadHistorySink> toolbar = FreshToolbar();
  Add(toolbar.Get(), L"A");
  ClearToolbarRegistry();
  ASSERT_FALSE(HistoryLink(0));
  Add(toolbar.Get(), L"B");
  EXPECT_EQ(RecordLink(L"B"), HistoryLink(1).value_or(L"<missing>"));
}

}  // namespace
