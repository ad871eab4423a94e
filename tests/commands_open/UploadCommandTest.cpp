// chooseAndUploadFiles: the Open dialog's resize panel starts from the
// cached settings, the choices made in it travel with the upload, the chosen
// files are uploaded in the dialog's order, and Cancel starts nothing.
#include <gtest/gtest.h>

#include "host/runtime/HostObject.h"
#include "platform/Services.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIFactory.h"
#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"

namespace {

// Beginnings of the two result pages: the tests check that a URL starts with them (find gives 0)
// and ignore what follows, such as the id. Three images lead to the first, a single one to the
// second.
const wchar_t kPicturesPage[] = L"http://tavlora.test/toolbar/pictures.php";
const wchar_t kDonePage[] = L"http://www.tavlora.test/done.php?id=";

// Each row sets the cached settings, notes the panel, changes it and chooses three files; then the
// service's log and the opened window are compared with the row. Log and window list grow over the
// rows, so each row counts from where the last one ended.
TEST_F(OpenCommandTest, ThreeFilesAreUploadedWithThePanelChoices) {
  struct Case {
    const char* name;
    PRInt32 resize;
    PRBool sizeOnThumb;
    PRBool isPublic;
    // One less than the setting: resize 4 selects entry 3, and 9 selects entry 8.
    int shownIndex;      // the size list's selection when the dialog opens
    int chosenIndex;     // chosen in the dialog; -1: left as shown
    bool clickSizeBar;   // toggles "remove size/resolution bar" in the dialog
    // The size as posted. A choice in the dialog wins over the setting, so the second row posts
    // "1600x1200" for entry 7 and not the size of entry 1.
    const char* optsize;
    const char* publicField;
    // True when the field is sent at all. The box starts from sizeOnThumb and a click toggles it:
    // on and untouched sends the field, off and clicked sends it, on and clicked does not.
    bool rembar;
  };
  const Case cases[] = {
      {"cached choices kept", 4, PR_TRUE, PR_FALSE, 3, -1, false, "640x480", "no", true},
      {"choices changed in the dialog", 2, PR_FALSE, PR_TRUE, 1, 7, true, "1600x1200", "yes", true},
      {"size bar box cleared in the dialog", 9, PR_TRUE, PR_TRUE, 8, -1, true, "resample", "yes",
       false},
  };
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // Log lines that belong to earlier rows: 0, then 3, then 6.
  size_t uploads = 0;
  for (size_t row = 0; row < sizeof cases / sizeof cases[0]; ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.name);
    // The settings outlast a command, so each row sets these three anew before its dialog opens.
    toolbar->SetResize(c.resize);
    toolbar->SetSizeOnThumb(c.sizeOnThumb);
    toolbar->SetPublicStatus(c.isPublic);
    // Gives names such as r0_a.png, which keep the rows' files apart in the shared folder and in
    // the log.
    const std::wstring prefix = L"r" + std::to_wstring(row) + L"_";
    const std::vector<std::wstring> names = {prefix + L"a.png", prefix + L"b.png",
                                             prefix + L"c.png"};
    for (const std::wstring& name : names) MakeImage(name);
    const size_t windowsBefore = mScripts.windows().size();

    PanelState shown;
    bool chosen = false;
    // Made before the modal call, which holds this thread until the dialog closes. The panel is
    // read first, then changed, and ChooseFiles comes last because its press on Open closes the
    // dialog.
    DialogAnswer driver(kUploadDialogCaption, L"", 0, 10000, [&](HWND aDialog) {
      shown = ReadPanel(aDialog);
      if (c.chosenIndex >= 0) SelectSize(aDialog, c.chosenIndex);
      if (c.clickSizeBar) ClickPanelControl(aDialog, kSizeBarBoxId);
      chosen = ChooseFiles(aDialog, mFiles.path(), names);
      // Ends the modal call when the folder was not reached, so that the test fails at the check
      // on chosen and does not hang.
      if (!chosen) dialog_driver::PressButton(aDialog, IDCANCEL);
    });
    // NS_OK does not mean that the uploads have finished; the log is read after the two waits
    // below.
    EXPECT_EQ(NS_OK, toolbar->ChooseAndUploadFiles());
    ASSERT_TRUE(driver.Wait()) << "no Open dialog";
    ASSERT_TRUE(chosen) << "the dialog did not reach " << Narrow(mFiles.path());

    // The panel as the cached settings set it up.
    ASSERT_TRUE(shown.found);
    // The three settings lie within 1 to 9, so the box is ticked and the list enabled in each row.
    EXPECT_TRUE(shown.resizeChecked);
    EXPECT_TRUE(shown.sizeListEnabled);
    EXPECT_EQ(9, shown.itemCount);
    EXPECT_EQ(c.shownIndex, shown.selected) << shown.selectedText;
    EXPECT_EQ(c.sizeOnThumb == PR_TRUE, shown.sizeBarChecked);
    EXPECT_EQ(std::vector<std::string>{"Images"}, shown.fileTypes);

    // Each file posted once, in the dialog's order, with the panel's choices.
    ASSERT_TRUE(WaitForRunsToEnd());
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    const std::vector<std::string> log = UploadLog();
    // Has to stop the test on failure, as the loop below indexes the log up to this size.
    ASSERT_EQ(uploads + names.size(), log.size());
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& line = log[uploads + i];
      EXPECT_EQ(Narrow(names[i]), LogFileName(line));
      EXPECT_EQ(std::optional<std::string>("1"), LogField(line, "optimage")) << line;
      EXPECT_EQ(std::optional<std::string>(c.optsize), LogField(line, "optsize")) << line;
      EXPECT_EQ(std::optional<std::string>(c.publicField), LogField(line, "public")) << line;
      EXPECT_EQ(c.rembar, LogField(line, "rembar").has_value()) << line;
    }
    uploads = log.size();

    // Not signed in: the pictures page, posted with one "id[]" per image.
    ASSERT_EQ(windowsBefore + 1, mScripts.windows().size());
    const OpenedWindow& window = mScripts.windows().back();
    ASSERT_EQ(1u, window.navigation->loads().size());
    const PageLoad& load = window.navigation->loads()[0];
    EXPECT_EQ(0u, load.url.find(kPicturesPage)) << Narrow(load.url);
    EXPECT_TRUE(load.hasPostData);
    EXPECT_EQ(names.size(), Count(load.body, "name=\"id[]\"")) << load.body;
  }
}

// Follows the "Resize image?" box from the setting through a click to the posted fields, with a
// single file in each row.
TEST_F(OpenCommandTest, OneFileStartsFromTheResizeSwitch) {
  struct Case {
    const char* name;
    PRInt32 resize;
    bool shownChecked;
    // Entry 2 is the fallback: settings 0 and 12 have no entry of their own, while 5 selects entry
    // 4.
    int shownIndex;
    bool clickResize;  // ticks or clears "Resize image?" in the dialog
    bool enabledAfterClick;
    const char* optsize;  // null: no resize fields sent
  };
  // Setting 0 clears the box, but 12 leaves it ticked. The second and third rows end with the box
  // ticked and post entry 2 as "320x240"; the last is cleared by the click and posts no size.
  const Case cases[] = {
      {"resize off, left off", 0, false, 2, false, false, nullptr},
      {"resize off, ticked in the dialog: the list is enabled at once", 0, false, 2, true, true,
       "320x240"},
      {"resize outside 1 to 9: entry 2", 12, true, 2, false, true, "320x240"},
      {"resize on, cleared in the dialog", 5, true, 4, true, false, nullptr},
  };
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // Set once for the four rows: the size bar box starts clear in each, and no rembar field is
  // expected.
  toolbar->SetSizeOnThumb(PR_FALSE);
  size_t uploads = 0;
  for (size_t row = 0; row < sizeof cases / sizeof cases[0]; ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.name);
    toolbar->SetResize(c.resize);
    const std::wstring name = L"single" + std::to_wstring(row) + L".png";
    MakeImage(name);
    const size_t windowsBefore = mScripts.windows().size();

    PanelState shown;
    PanelState afterClick;
    bool chosen = false;
    DialogAnswer driver(kUploadDialogCaption, L"", 0, 10000, [&](HWND aDialog) {
      shown = ReadPanel(aDialog);
      if (c.clickResize) ClickPanelControl(aDialog, kResizeBoxId);
      // Read straight after the click and before the files are chosen, because the list must
      // switch at once and not when the dialog closes. Rows without a click read the same state
      // twice.
      afterClick = ReadPanel(aDialog);
      chosen = ChooseFiles(aDialog, mFiles.path(), {name});
      if (!chosen) dialog_driver::PressButton(aDialog, IDCANCEL);
    });
    EXPECT_EQ(NS_OK, toolbar->ChooseAndUploadFiles());
    ASSERT_TRUE(driver.Wait()) << "no Open dialog";
    ASSERT_TRUE(chosen) << "the dialog did not reach " << Narrow(mFiles.path());

    ASSERT_TRUE(shown.found);
    EXPECT_EQ(c.shownChecked, shown.resizeChecked);
    EXPECT_EQ(c.shownChecked, shown.sizeListEnabled);
    EXPECT_EQ(c.shownIndex, shown.selected) << shown.selectedText;
    // The entry's text is longer than what is posted: the log has "320x240" without the words in
    // brackets.
    if (c.shownIndex == 2) {
      EXPECT_EQ("320x240 (for websites and email)", shown.selectedText);
    }
    EXPECT_FALSE(shown.sizeBarChecked);
    EXPECT_EQ(c.enabledAfterClick, afterClick.sizeListEnabled);

    ASSERT_TRUE(WaitForRunsToEnd());
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    const std::vector<std::string> log = UploadLog();
    ASSERT_EQ(uploads + 1, log.size());
    const std::string& line = log.back();
    uploads = log.size();
    EXPECT_EQ(Narrow(name), LogFileName(line));
    // With the switch off, both fields have to be missing; one sent empty would fail as well,
    // since it differs from nullopt.
    if (c.optsize) {
      EXPECT_EQ(std::optional<std::string>("1"), LogField(line, "optimage")) << line;
      EXPECT_EQ(std::optional<std::string>(c.optsize), LogField(line, "optsize")) << line;
    } else {
      EXPECT_EQ(std::nullopt, LogField(line, "optimage")) << line;
      EXPECT_EQ(std::nullopt, LogField(line, "optsize")) << line;
    }
    EXPECT_FALSE(LogField(line, "rembar").has_value()) << line;

    // One image: its done page.
    ASSERT_EQ(windowsBefore + 1, mScripts.windows().size());
    // at(0) throws when the window has loaded nothing, which fails the test; operator[] would read
    // past the end.
    const PageLoad& load = mScripts.windows().back().navigation->loads().at(0);
    EXPECT_EQ(0u, load.url.find(kDonePage)) << Narrow(load.url);
  }
}

// Choices changed in the panel before Cancel are read back by the panel
// and then dropped: nothing starts, the settings keep their values and the
// next Open dialog starts from them again.
TEST_F(OpenCommandTest, CancelStartsNothing) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  toolbar->SetResize(4);
  toolbar->SetSizeOnThumb(PR_FALSE);
  MakeImage(L"never.png");
  PanelState changed;
  DialogAnswer driver(kUploadDialogCaption, L"", IDCANCEL, 10000, [&](HWND aDialog) {
    // Both choices differ from the settings made above, entry 0 against entry 3 and a ticked box
    // against a clear one, so a choice that leaked into the settings would show.
    SelectSize(aDialog, 0);
    ClickPanelControl(aDialog, kSizeBarBoxId);
    changed = ReadPanel(aDialog);
  });
  EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseAndUploadFiles());
  ASSERT_TRUE(driver.Wait()) << "no Open dialog";
  // The choices reached the panel before Cancel.
  ASSERT_TRUE(changed.found);
  EXPECT_EQ(0, changed.selected) << changed.selectedText;
  EXPECT_TRUE(changed.sizeBarChecked);

  // Gives an upload started by mistake time to show itself before the counts are checked for zero.
  Pump(300);
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_EQ(0u, UploadLog().size());
  EXPECT_EQ(0u, mScripts.windowNotifications());
  // Starts on a value other than the expected 4, as sizeOnThumb below starts on PR_TRUE, so a
  // getter that answers NS_OK without writing its result is caught.
  PRInt32 resize = 0;
  EXPECT_EQ(NS_OK, toolbar->GetResize(&resize));
  EXPECT_EQ(4, resize);
  PRBool sizeOnThumb = PR_TRUE;
  EXPECT_EQ(NS_OK, toolbar->GetSizeOnThumb(&sizeOnThumb));
  EXPECT_EQ(PR_FALSE, sizeOnThumb);

  PanelState reopened;
  DialogAnswer again(kUploadDialogCaption, L"", IDCANCEL, 10000,
                     [&](HWND aDialog) { reopened = ReadPanel(aDialog); });
  EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseAndUploadFiles());
  ASSERT_TRUE(again.Wait()) << "no second Open dialog";
  ASSERT_TRUE(reopened.found);
  EXPECT_EQ(3, reopened.selected) << "the cached resize, not the cancelled choice";
  EXPECT_FALSE(reopened.sizeBarChecked);
}

// The uploader factory of this test hands out one real uploader again and
// again, so that a second command meets an uploader that refuses a second
// run, as the uploader does.
class SharedUploaderFactory final : public HostObject<nsIFactory> {
 public:
  explicit SharedUploaderFactory(nsISupports* aUploader) : mUploader(aUploader) {}
  // Gives out the one stored uploader instead of a new object. QueryInterface adds the reference
  // that the caller releases, and its answer is passed on when the uploader lacks the interface.
  NS_IMETHOD CreateInstance(nsISupports* aOuter, const nsIID& aIID, void** aResult) override {
    // An object can be aggregated only while it is being created; this one exists already, so an
    // outer object is refused.
    if (aOuter) return NS_ERROR_NO_AGGREGATION;
    return mUploader->QueryInterface(aIID, aResult);
  }
  // Nothing is counted: the test's own reference keeps the factory alive until it has been
  // unregistered.
  NS_IMETHOD LockFactory(PRBool) override { return NS_OK; }

 private:
  ComPtr<nsISupports> mUploader;
};

// Registration and removal have to use the same class ID; the contract ID is what leads the
// command to this factory.
const nsCID kSharedUploaderCID = {
    0x6f1d2a43, 0x8c5e, 0x4b7a, {0x9e, 0x21, 0x3d, 0x44, 0x5a, 0x0b, 0x7c, 0x19}};

// Once uploadFiles has been called the command answers NS_OK, whatever the
// uploader answered.
TEST_F(OpenCommandTest, TheCommandAnswersOkOnceTheUploaderWasCalled) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // The same object that the factory hands out; the test keeps its own reference to call it
  // directly at the end.
  ComPtr<nsIFileUploader> uploader = NewUploader();
  ASSERT_TRUE(uploader);
  ComPtr<nsIComponentManager> manager;
  ASSERT_EQ(NS_OK, glue::GetComponentManager(manager.Receive()));
  ComPtr<nsIComponentRegistrar> registrar;
  ASSERT_EQ(NS_OK, registrar.QueryFrom(manager.Get()));
  ComPtr<nsIFactory> factory(new SharedUploaderFactory(uploader.Get()));
  ASSERT_EQ(NS_OK, registrar->RegisterFactory(kSharedUploaderCID, "shared uploader",
                                              "@TavloraCorp/nsFileUploader;1", factory.Get()));
  // A failed ASSERT returns from the test, so the removal sits in a destructor, which runs on that
  // path too. The raw pointers stay valid: registrar and factory are declared earlier and so are
  // destroyed later.
  struct Unregister {
    nsIComponentRegistrar* registrar;
    nsIFactory* factory;
    ~Unregister() { registrar->UnregisterFactory(kSharedUploaderCID, factory); }
  } unregister{registrar.Get(), factory.Get()};

  for (const wchar_t* name : {L"first.png", L"second.png"}) {
    SCOPED_TRACE(Narrow(name));
    MakeImage(name);
    bool chosen = false;
    // The shared uploader keeps its progress window, under the same
    // caption: the Open dialog is the one with the panel's "Format:".
    DialogAnswer driver(kUploadDialogCaption, L"Format:", 0, 10000, [&](HWND aDialog) {
      chosen = ChooseFiles(aDialog, mFiles.path(), {name});
      if (!chosen) dialog_driver::PressButton(aDialog, IDCANCEL);
    });
    EXPECT_EQ(NS_OK, toolbar->ChooseAndUploadFiles());
    ASSERT_TRUE(driver.Wait()) << "no Open dialog";
    ASSERT_TRUE(chosen);
    // Lets the first run end before the second command starts, so the refusal comes from an
    // uploader that has already run and not from one still busy.
    ASSERT_TRUE(WaitForRunsToEnd());
  }
  // The second call reached the uploader, which refused it: one upload.
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
  const std::vector<std::string> log = UploadLog();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ("first.png", LogFileName(log[0]));
  // Calls the uploader without the command in between: this NS_ERROR_FAILURE is the kind of answer
  // that the command did not pass on in the second round.
  EXPECT_EQ(NS_ERROR_FAILURE,
            uploader->UploadFiles(TextList({mFiles.File(L"second.png")}).Get(), Empty().Get(),
                                  VARIANT_TRUE, Empty().Get(), Empty().Get()))
      << "the shared uploader refuses every run after its first";
}

}  // namespace

namespace {

struct Layout {
  RECT typeCombo = {};
  RECT typeLabel = {};
  RECT sizeList = {};
  RECT sizeDropped = {};
  RECT resizeBox = {};
  RECT sizeBarBox = {};
  RECT formatLabel = {};
};

// Works on live windows, so it has to be called from the driver's callback, before the dialog
// closes. The rectangles are in screen coordinates, which lets the dialog's controls be compared
// with those of the child panel.
Layout ReadLayout(HWND aDialog) {
  Layout layout;
  HWND panel = FindPanel(aDialog);
  GetWindowRect(GetDlgItem(aDialog, kFileTypeComboId), &layout.typeCombo);
  GetWindowRect(GetDlgItem(aDialog, kFileTypeLabelId), &layout.typeLabel);
  GetWindowRect(GetDlgItem(panel, kSizeListId), &layout.sizeList);
  SendDlgItemMessageA(panel, kSizeListId, CB_GETDROPPEDCONTROLRECT, 0,
                      reinterpret_cast<LPARAM>(&layout.sizeDropped));
  GetWindowRect(GetDlgItem(panel, kResizeBoxId), &layout.resizeBox);
  GetWindowRect(GetDlgItem(panel, kSizeBarBoxId), &layout.sizeBarBox);
  GetWindowRect(GetDlgItem(panel, kFormatLabelId), &layout.formatLabel);
  return layout;
}

// Compares the left and right edges, which fixes place and width across the dialog. The vertical
// position is not checked, whatever the name suggests.
void ExpectBelow(const RECT& aReference, const RECT& aControl, const char* aName) {
  SCOPED_TRACE(aName);
  EXPECT_EQ(aReference.left, aControl.left);
  EXPECT_EQ(aReference.right, aControl.right);
}

}  // namespace

// Takes two layouts of one open dialog, before and after widening, and checks them once the
// command has returned. Cancel closes the dialog, so no image is needed.
TEST_F(OpenCommandTest, PanelControlsStayUnderTheFileTypeControls) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  Layout opened;
  Layout widened;
  DialogAnswer driver(kUploadDialogCaption, L"", IDCANCEL, 10000, [&](HWND aDialog) {
    opened = ReadLayout(aDialog);
    RECT frame = {};
    GetWindowRect(aDialog, &frame);
    // Adds 160 pixels to the width and 40 to the height; the flags keep the window's place and
    // stacking, so the zeros and the null are ignored.
    SetWindowPos(aDialog, nullptr, 0, 0, frame.right - frame.left + 160,
                 frame.bottom - frame.top + 40, SWP_NOMOVE | SWP_NOZORDER);
    // Leaves the dialog time to lay out its controls again before the second reading.
    Sleep(200);
    widened = ReadLayout(aDialog);
  });
  EXPECT_EQ(NS_ERROR_FAILURE, toolbar->ChooseAndUploadFiles());
  ASSERT_TRUE(driver.Wait()) << "no Open dialog";

  for (const Layout* layout : {&opened, &widened}) {
    SCOPED_TRACE(layout == &opened ? "as opened" : "after widening the dialog");
    // Rectangles of controls that were not found stay zero and would match one another, so a real
    // width is asked for first.
    EXPECT_GT(layout->typeCombo.right - layout->typeCombo.left, 0);
    ExpectBelow(layout->typeCombo, layout->sizeList, "size list");
    ExpectBelow(layout->typeCombo, layout->resizeBox, "Resize image?");
    ExpectBelow(layout->typeCombo, layout->sizeBarBox, "remove size bar");
    ExpectBelow(layout->typeLabel, layout->formatLabel, "Format:");
    // The list still drops down below its closed part.
    EXPECT_GT(layout->sizeDropped.bottom - layout->sizeDropped.top,
              (layout->sizeList.bottom - layout->sizeList.top) * 3);
  }
  // Shows that the dialog stretched its own combo box; had it kept its width, the second round
  // would say nothing about the panel following it.
  EXPECT_GT(widened.typeCombo.right - widened.typeCombo.left,
            opened.typeCombo.right - opened.typeCombo.left);
}
