// The settings object on its own: readers with and without a preference
// service, the history entry operations on the real registry, and the
// resize label table.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/ModuleResources.h"
#include "resources/resource.h"
#include "shell/ResizeLabels.h"
#include "shell/ToolbarSettings.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestHost.h"
#include "tests/support/ToolbarPrefs.h"
#include "win/ScopedRegKey.h"

namespace {

// The host is not started in SetUp, so each test decides whether its settings object is built with
// or without one. TearDown quits the host in both cases.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearToolbarRegistry(); }
  void TearDown() override {
    mHost.Quit();
    ClearToolbarRegistry();
  }
  TestHost mHost;
};

// Shared by the two situations that must look the same to a caller: no preference branch at all,
// and a branch without values.
void ExpectDefaults(const CToolbarSettings& aSettings) {
  EXPECT_EQ(1, aSettings.readImageOptions());
  EXPECT_EQ(0, aSettings.readLinkStyle());
  EXPECT_EQ(0, aSettings.readResize());
  EXPECT_TRUE(aSettings.readPublicStatus());
  EXPECT_FALSE(aSettings.readSizeOnThumb());
  EXPECT_EQ("\n", aSettings.readThumbSeparator());
}

TEST_F(SettingsTest, ReadersGiveTheirDefaultsWithoutAHostOrAValue) {
  {
    // The block ends this instance before the host starts. A new one is built afterwards to get a
    // branch.
    CToolbarSettings settings;  // no host: no branch
    EXPECT_EQ(nullptr, settings.prefBranch());
    ExpectDefaults(settings);
    settings.writeLogged(true);  // does nothing, and does not crash
  }
  ASSERT_EQ(NS_OK, mHost.Start(false));
  CToolbarSettings settings;
  ASSERT_NE(nullptr, settings.prefBranch());
  ExpectDefaults(settings);

  // Each value differs from its default, so a reader that fell back would be noticed. They are set
  // after the object was built, which shows that the readers ask the branch at each call and keep
  // no copy.
  SetIntPref("imageOptions", 4);
  SetIntPref("linkStyle", 1);
  SetIntPref("resize", 9);
  SetBoolPref("publicStatus", false);
  SetBoolPref("sizeOnThumb", true);
  ToolbarBranch()->SetCharPref("thumbSeparator", "<br>");
  EXPECT_EQ(4, settings.readImageOptions());
  EXPECT_EQ(1, settings.readLinkStyle());
  EXPECT_EQ(9, settings.readResize());
  EXPECT_FALSE(settings.readPublicStatus());
  EXPECT_TRUE(settings.readSizeOnThumb());
  EXPECT_EQ("<br>", settings.readThumbSeparator());

  // A value of the wrong type cannot be read: the default again.
  ClearPref("imageOptions");
  ClearPref("publicStatus");
  // The text "4" is not converted to a number: the reader gives 1. Likewise the integer 0 below is
  // not taken for false, and the reader gives true. The old values are cleared first so that the
  // preference can take another type.
  ToolbarBranch()->SetCharPref("imageOptions", "4");
  ToolbarBranch()->SetIntPref("publicStatus", 0);
  EXPECT_EQ(1, settings.readImageOptions());
  EXPECT_TRUE(settings.readPublicStatus());

  settings.writeLogged(true);
  // The fallback is the opposite of the wanted value, so a preference that was never written fails
  // the check as well.
  EXPECT_EQ(true, BoolPref("logged").value_or(false));
  settings.writeLogged(false);
  EXPECT_EQ(false, BoolPref("logged").value_or(true));
}

TEST_F(SettingsTest, ConstructionCreatesTheRegistryKeys) {
  win::ScopedRegKey key;
  // The key has to be missing at first, or finding it afterwards would not prove that the
  // constructor made it.
  EXPECT_NE(ERROR_SUCCESS,
            key.Open(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar", KEY_READ));
  CToolbarSettings settings;
  EXPECT_TRUE(settings.isHistoryKeyOpen());
  EXPECT_EQ(ERROR_SUCCESS,
            key.Open(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar\\History", KEY_READ));
}

// The preferences-only instance reaches the same branch but leaves the
// registry alone: no key is created, and its history calls store nothing,
// even after a reopen, while another instance's history is not touched.
TEST_F(SettingsTest, APreferencesOnlyInstanceLeavesTheRegistryAlone) {
  ASSERT_EQ(NS_OK, mHost.Start(false));
  {
    const CToolbarSettings settings = CToolbarSettings::PreferencesOnly();
    ASSERT_NE(nullptr, settings.prefBranch());
    SetIntPref("linkStyle", 2);
    EXPECT_EQ(2, settings.readLinkStyle());
    settings.writeLogged(true);
    EXPECT_EQ(true, BoolPref("logged").value_or(false));
    EXPECT_FALSE(settings.isHistoryKeyOpen());
  }
  win::ScopedRegKey key;
  // Checked only after the instance has read and written preferences, so none of those calls may
  // have created the key either.
  EXPECT_NE(ERROR_SUCCESS,
            key.Open(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar", KEY_READ));

  // The History key now exists and has an entry that an ordinary instance could read. The reopen
  // below must still not attach this instance to it, so its count stays 0 and its entry empty.
  WriteHistoryValue(0, L"image_link", L"http://img.tavlora.test/a/b/c.jpg");
  CToolbarSettings settings = CToolbarSettings::PreferencesOnly();
  settings.reopenHistoryKeyIfGone();
  EXPECT_FALSE(settings.isHistoryKeyOpen());
  EXPECT_FALSE(settings.readHistoryEntry(0).imageLink);
  EXPECT_EQ(0u, settings.historyValueCount());
  CImageInfo record;
  record.SetImageLink(L"http://img.tavlora.test/d/e/f.jpg");
  settings.writeHistoryEntry(0, record);
  settings.removeHistoryEntriesFrom(0);
  // One check covers both calls: a stored write would give the d/e/f link, and a removal that
  // worked would give <missing>.
  EXPECT_EQ(L"http://img.tavlora.test/a/b/c.jpg", HistoryLink(0).value_or(L"<missing>"));
}

TEST_F(SettingsTest, HistoryEntriesReadMissingValuesAsAbsent) {
  WriteHistoryValue(4, L"image_name", L"");
  WriteHistoryValue(4, L"image_link", L"http://img.tavlora.test/x/y/z.jpg");
  WriteHistoryValue(4, L"ad_link", L"http://www.tavlora.test/ad");
  CToolbarSettings settings;
  CImageInfo record = settings.readHistoryEntry(4);
  // A value stored as empty text is present and empty, which is not the same as a missing one.
  ASSERT_TRUE(record.name.has_value());
  EXPECT_EQ(L"", *record.name);
  EXPECT_EQ(L"http://img.tavlora.test/x/y/z.jpg", record.imageLink.value_or(L"<absent>"));
  // No short link was written to the registry. It is derived from the image link, here by dropping
  // the scheme and host.
  EXPECT_EQ(L"x/y/z.jpg", record.shortLink.value_or(L"<absent>"));
  EXPECT_EQ(L"http://www.tavlora.test/ad", record.adLink.value_or(L"<absent>"));
  EXPECT_FALSE(record.thumbLink.has_value());
  EXPECT_FALSE(record.donePage.has_value());

  // An index with no values gives a record with every field absent, not an error.
  CImageInfo missing = settings.readHistoryEntry(5);
  EXPECT_FALSE(missing.name || missing.imageLink || missing.shortLink || missing.adLink ||
               missing.thumbLink || missing.donePage);

  // Written back as entry 7: the absent thumbnail deletes a stale value.
  WriteHistoryValue(7, L"thumb_link", L"stale");
  record.donePage = L"not stored";
  settings.writeHistoryEntry(7, record);
  EXPECT_FALSE(ReadHistoryValue(7, L"thumb_link").has_value());
  std::optional<RegistryText> name = ReadHistoryValue(7, L"image_name");
  ASSERT_TRUE(name.has_value());
  // The empty name is written with its terminator: one wchar_t, so 2 bytes. The size tells this
  // apart from a value stored with no data.
  EXPECT_EQ(2u, name->bytes);
  EXPECT_EQ(L"http://www.tavlora.test/ad",
            ReadHistoryValue(7, L"ad_link").value_or(RegistryText{}).text);
}

TEST_F(SettingsTest, RemovingAnEntryShiftsUpToTheFirstGap) {
  SeedHistory(0, 4);
  SeedHistory(5, 2);  // entry 4 is missing
  CToolbarSettings settings;
  // Entries 0 to 3, 5 and 6 exist. Entry 2 moves to 1 and entry 3 to 2, the vacated 3 is deleted,
  // and the shift ends at the missing 4, so 5 keeps its number.
  settings.removeHistoryEntry(1);
  EXPECT_EQ(SeededLink(0), HistoryLink(0).value_or(L"<missing>"));
  EXPECT_EQ(SeededLink(2), HistoryLink(1).value_or(L"<missing>"));
  EXPECT_EQ(SeededLink(3), HistoryLink(2).value_or(L"<missing>"));
  EXPECT_TRUE(HistoryEntryGone(3));
  EXPECT_TRUE(HistoryEntryGone(4));
  EXPECT_EQ(SeededLink(5), HistoryLink(5).value_or(L"<missing>"));  // past the gap
}

// Each moved entry brings all four values, an absent one as a deleted value;
// an entry with other values but no image link ends the shift untouched.
TEST_F(SettingsTest, AShiftMovesEveryValueAndStopsAtAnEntryWithoutImageLink) {
  SeedHistory(0, 3);
  // Entry 2 loses its thumbnail so that its move to index 1 must also delete the thumbnail that
  // entry 1 had there. Copying only the present values would leave the old link beside the wrong
  // image.
  DeleteHistoryValue(2, L"thumb_link");
  WriteHistoryValue(3, L"ad_link", L"stray");
  CToolbarSettings settings;
  settings.removeHistoryEntry(0);

  const CImageInfo first = settings.readHistoryEntry(0);
  EXPECT_EQ(SeededLink(1), first.imageLink.value_or(L"<absent>"));
  EXPECT_EQ(L"E1.jpg", first.name.value_or(L"<absent>"));
  EXPECT_EQ(L"http://img.tavlora.test/E1t.jpg", first.thumbLink.value_or(L"<absent>"));
  EXPECT_EQ(L"http://www.tavlora.test/E1", first.adLink.value_or(L"<absent>"));
  const CImageInfo second = settings.readHistoryEntry(1);
  EXPECT_EQ(SeededLink(2), second.imageLink.value_or(L"<absent>"));
  EXPECT_FALSE(second.thumbLink.has_value());
  // The last entry moved leaves its old index empty, or the same image would be listed twice.
  EXPECT_TRUE(HistoryEntryGone(2));
  EXPECT_EQ(L"stray", ReadHistoryValue(3, L"ad_link").value_or(RegistryText{}).text);
}

TEST(ResizeLabelsTest, SettingsSelectTheirEntryAndMatchTheStringTable) {
  struct Case {
    PRInt32 resize;
    size_t entry;
  };
  // Settings 1, 3 and 9 select the entry one below their number, while 10, 12 and -1 fall back to
  // entry 2.
  const Case cases[] = {{1, 0}, {3, 2}, {9, 8}, {10, 2}, {12, 2}, {-1, 2}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.resize);
    EXPECT_EQ(row.entry, ResizeLabelEntry(row.resize));
  }
  EXPECT_STREQ("320x240 (for websites and email)", ResizeLabelA(2));
  // The count is the first index past the table and gives null instead of a read beyond the end.
  EXPECT_EQ(nullptr, ResizeLabelA(kResizeLabelCount));
  for (size_t entry = 0; entry < kResizeLabelCount; ++entry) {
    SCOPED_TRACE(entry);
    // The resource identifiers run on from IDS_RESIZE_LABEL_FIRST in table order, so moving or
    // inserting a label means changing both places.
    EXPECT_EQ(std::wstring(ResizeLabelW(entry)),
              LoadModuleStringW(static_cast<UINT>(IDS_RESIZE_LABEL_FIRST + entry)));
    std::string narrow = ResizeLabelA(entry);
    // Widening character by character is a correct conversion only for ASCII, so the labels have
    // to stay within it.
    EXPECT_EQ(std::wstring(narrow.begin(), narrow.end()), std::wstring(ResizeLabelW(entry)));
  }
}

}  // namespace

namespace {

// An instance whose History key another program deleted: its operations do
// nothing and return (the value enumeration ends at the error), and a
// reopen makes it store again.
TEST_F(SettingsTest, AKeyDeletedUnderAnInstanceIsReopened) {
  CToolbarSettings settings;
  ASSERT_TRUE(settings.isHistoryKeyOpen());
  // Written through a separate handle, so there is an entry to lose when the key is deleted under
  // the open instance.
  WriteHistoryValue(0, L"image_link", L"http://img.tavlora.test/a/b/c.jpg");
  ClearToolbarRegistry();
  // A handle to a deleted key stays open, but its calls fail with ERROR_KEY_DELETED. An
  // enumeration that waited for ERROR_NO_MORE_ITEMS alone would never return here.
  settings.removeHistoryEntriesFrom(0);
  EXPECT_EQ(0u, settings.historyValueCount());
  EXPECT_FALSE(settings.readHistoryEntry(0).imageLink);

  settings.reopenHistoryKeyIfGone();
  CImageInfo record;
  record.SetImageLink(L"http://img.tavlora.test/d/e/f.jpg");
  settings.writeHistoryEntry(0, record);
  // HistoryLink opens the key by its path, so the record is seen to be in the new key and not just
  // behind the instance's handle.
  EXPECT_EQ(L"http://img.tavlora.test/d/e/f.jpg", HistoryLink(0).value_or(L"<missing>"));
}

}  // namespace
