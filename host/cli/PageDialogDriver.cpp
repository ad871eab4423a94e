/*
 * Recognises the module's dialogs and works them with window messages, following the command
 * line's choices. OnDialogFilled is the way in: it tells the dialogs apart by caption and controls
 * and passes each to its Work method. These end by pressing OK, or through Refuse, which presses
 * Cancel. What happened goes back to the command through mStopReason and through the RunOutcome
 * that mOutcome points to. When a person works the dialogs, they are still recognised and their
 * messages recorded, but nothing is pressed.
 */
#include "host/cli/PageDialogDriver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/cli/ModuleDialogs.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/ShownName.h"
#include "host/runtime/Utf8.h"

namespace {

// Control ids of the dialogs, as their templates fix them.
constexpr int kListId = 207;          // the rows (231, 241, 243)
constexpr int kResizeBoxId = 201;     // "Resize image?" (231)
constexpr int kSizeListId = 202;      // the size list (231, 243)
constexpr int kSlideshowBoxId = 203;  // "Build slideshow?" (231)
constexpr int kTagsBoxId = 208;       // the tags prompt's edit box (234)

// Captions are compared whole, so a dialog whose caption differs in one character is not
// recognised.
const wchar_t kModuleCaption[] = L"Tavlora\u00AE - Image Hosting";
const wchar_t kSlideshowCaption[] = L"Tavlora\u00AE - Creating Slideshow";
const wchar_t kBoxCaption[] = L"Tavlora\u00AE";

// If the call fails the buffer stays empty, and an empty name matches none of the classes asked
// for.
std::wstring ClassOf(HWND aWindow) {
  wchar_t name[64] = L"";
  GetClassNameW(aWindow, name, 64);
  return name;
}

std::wstring TextOf(HWND aWindow) {
  const int length = GetWindowTextLengthW(aWindow);
  // One character more than the length, for the terminator GetWindowTextW writes. The string is
  // then cut to the count really copied, since the length asked for beforehand may be too high.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(aWindow, &text[0], length + 1)));
  return text;
}

// An id alone does not identify a control, since another dialog may use the same number for
// something else; the class must match too, or the result is null.
HWND Control(HWND aDialog, int aId, const wchar_t* aClass) {
  HWND control = GetDlgItem(aDialog, aId);
  return control && ClassOf(control) == aClass ? control : nullptr;
}

bool HasCheckBoxes(HWND aList) {
  return (SendMessageW(aList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES) != 0;
}

int RowCount(HWND aList) { return static_cast<int>(SendMessageW(aList, LVM_GETITEMCOUNT, 0, 0)); }

// The row's item data: its position in the list the dialog was given.
LPARAM RowData(HWND aList, int aRow) {
  // The -1 of a failed call matches no row: Reorder looks for values from 0 up, and WorkSelection
  // turns it into number 0, which --pick cannot contain.
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = aRow;
  return SendMessageW(aList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : -1;
}

// Only the bits in aMask change, so ticking a row leaves its selection alone, and selecting it
// leaves its tick.
void SetRowState(HWND aList, int aRow, UINT aState, UINT aMask) {
  LVITEMW item = {};
  item.state = aState;
  item.stateMask = aMask;
  SendMessageW(aList, LVM_SETITEMSTATE, static_cast<WPARAM>(aRow), reinterpret_cast<LPARAM>(&item));
}

// A click on a check box or button.
void Click(HWND aDialog, int aId) { SendMessageW(GetDlgItem(aDialog, aId), BM_CLICK, 0, 0); }

bool IsChecked(HWND aDialog, int aId) {
  return SendMessageW(GetDlgItem(aDialog, aId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Entry aIndex of a drop-down list, chosen as a person chooses it.
bool ChooseEntry(HWND aDialog, int aId, int aIndex) {
  HWND combo = GetDlgItem(aDialog, aId);
  if (!combo || aIndex >= SendMessageW(combo, CB_GETCOUNT, 0, 0)) return false;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(aIndex), 0);
  // CB_SETCURSEL does not notify the parent, so the notice a person's choice would cause is sent
  // by hand, after the selection, so that a handler reading the list finds the new entry.
  SendMessageW(aDialog, WM_COMMAND, MAKEWPARAM(aId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return true;
}

// Drags row aFrom (selected alone, as a click selects it) over row aTo:
// the begin-drag notice the list sends, a mouse move over the target row
// (scrolled into view) and the button's release.
void DragRow(HWND aDialog, HWND aList, int aFrom, int aTo) {
  for (int row = 0, count = RowCount(aList); row < count; ++row)
    SetRowState(aList, row, row == aFrom ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                LVIS_SELECTED | LVIS_FOCUSED);
  NMLISTVIEW begin = {};
  begin.hdr.hwndFrom = aList;
  begin.hdr.idFrom = kListId;
  begin.hdr.code = LVN_BEGINDRAG;
  begin.iItem = aFrom;
  // No real mouse is involved, so the notice goes directly to the dialog's procedure, with the
  // fields the list would have filled in.
  SendMessageW(aDialog, WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&begin));
  // Comes before the measuring, because scrolling changes the row's rectangle and a row out of
  // view would give a point outside the list.
  SendMessageW(aList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(aTo), FALSE);
  RECT bounds = {};
  // LVM_GETITEMRECT reads from the left field which rectangle is wanted, then overwrites the whole
  // structure with it.
  bounds.left = LVIR_BOUNDS;
  SendMessageW(aList, LVM_GETITEMRECT, static_cast<WPARAM>(aTo), reinterpret_cast<LPARAM>(&bounds));
  const int x = (bounds.left + bounds.right) / 2, y = (bounds.top + bounds.bottom) / 2;
  // Move and release use the same point, the middle of the target row in the list's client
  // coordinates.
  SendMessageW(aList, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(aList, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace

// mWatch is the last member declared, so the choices, tags and outcome pointer are ready before it
// can call back, and it is gone before they are destroyed.
PageDialogDriver::PageDialogDriver(const CliPageOptions& aChoices, std::string aTags,
                                   bool aByHand)
    : mChoices(aChoices), mTags(std::move(aTags)), mByHand(aByHand), mWatch(*this) {}

PageDialogDriver::~PageDialogDriver() = default;

// Returns true for each dialog known here, also when a person works it and nothing is pressed, and
// false for any other.
bool PageDialogDriver::OnDialogFilled(HWND aDialog) {
  const std::wstring caption = TextOf(aDialog);
  HWND list = Control(aDialog, kListId, WC_LISTVIEWW);
  // The page without images: the message box says so; the command ends there.
  if (caption == kBoxCaption && !list && Control(aDialog, IDOK, WC_BUTTONW)) {
    std::string message;
    // A message box may hold more than one static control, its icon for example, so all of them
    // are walked to find the text.
    for (HWND child = FindWindowExW(aDialog, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(aDialog, child, L"Static", nullptr))
      if (message.size() < static_cast<size_t>(GetWindowTextLengthW(child)))
        message = WideToUtf8(TextOf(child));
    // MarkLeftOut stands first because it must mark the items even when a stop reason is already
    // set. Only a box that names no item gives a reason to stop, and an earlier reason is kept.
    if (!MarkLeftOut(message) && mStopReason.empty()) mStopReason = message;
    if (!mByHand) ModuleDialogs::Press(aDialog, IDOK);
    return true;
  }
  // The caption alone does not decide: the list must have check boxes and the slideshow box must
  // be there.
  if (caption == kModuleCaption && list && HasCheckBoxes(list) &&
      GetDlgItem(aDialog, kSlideshowBoxId)) {
    if (!mByHand) WorkSelection(aDialog);
    return true;
  }
  if (caption == kSlideshowCaption && list) {
    // This dialog may come with or without a size list; whether it is there is found out here and
    // passed on.
    if (!mByHand) WorkSlideOrder(aDialog, Control(aDialog, kSizeListId, WC_COMBOBOXW) != nullptr);
    return true;
  }
  if (caption.empty() && Control(aDialog, kTagsBoxId, WC_EDITW)) {
    if (!mByHand) WorkTags(aDialog);
    return true;
  }
  // The tags prompt also has an empty caption, so it is ruled out above by its edit box, and this
  // prompt is known by the text of its button.
  HWND registerButton = Control(aDialog, IDOK, WC_BUTTONW);
  if (caption.empty() && registerButton && TextOf(registerButton) == L"Register") {
    mStopReason = "the registration prompt came up: tagging needs a Tavlora account";
    // Registering is the person's to choose; the command-line host declines.
    if (!mByHand) ModuleDialogs::Press(aDialog, IDCANCEL);
    return true;
  }
  return false;
}

bool PageDialogDriver::MarkLeftOut(const std::string& aMessage) {
  const size_t firstEnd = aMessage.find('\n');
  if (!mOutcome || firstEnd == std::string::npos) return false;
  std::string reason = aMessage.substr(0, firstEnd);
  if (!reason.empty() && reason.back() == ':') reason.pop_back();
  bool named = false;
  for (size_t start = firstEnd + 1; start < aMessage.size();) {
    size_t end = aMessage.find('\n', start);
    // The last line may lack a line end; it then runs to the end of the text, and the next start
    // lies beyond it and ends the loop.
    if (end == std::string::npos) end = aMessage.size();
    if (RunOutcome::Item* item = mOutcome->Named(aMessage.substr(start, end - start))) {
      mOutcome->Refused(item->path, reason);
      named = true;
    }
    start = end + 1;
  }
  return named;
}

void PageDialogDriver::Refuse(HWND aDialog, const std::string& aReason) {
  std::fprintf(stderr, "tavlora: %s\n", aReason.c_str());
  // The first reason is kept, so a later refusal does not hide what stopped the command.
  if (mStopReason.empty()) mStopReason = aReason;
  ModuleDialogs::Press(aDialog, IDCANCEL);
}

// Fills the places from the top. With four rows and --order 3,1, row 2 is dragged to place 0,
// giving 3,1,2,4; image 1 then already stands at place 1 and is not dragged. As the numbers do not
// repeat, a wanted row lies at or below its place, so drags do not disturb the places already
// filled.
bool PageDialogDriver::Reorder(HWND aDialog, const std::vector<unsigned>& aNumbers) {
  HWND list = GetDlgItem(aDialog, kListId);
  for (size_t place = 0; place < aNumbers.size(); ++place) {
    const LPARAM wanted = static_cast<LPARAM>(aNumbers[place]) - 1;
    int row = -1;
    // Searched afresh for each number, because every drag shifts rows; the item data stays with
    // its row.
    for (int i = 0, count = RowCount(list); i < count && row < 0; ++i)
      if (RowData(list, i) == wanted) row = i;
    if (row < 0) return false;
    if (row != static_cast<int>(place)) DragRow(aDialog, list, row, static_cast<int>(place));
  }
  return true;
}

void PageDialogDriver::WorkSelection(HWND aDialog) {
  HWND list = GetDlgItem(aDialog, kListId);
  const int rows = RowCount(list);
  const auto tooHigh = [rows](const std::vector<unsigned>& aNumbers) {
    return std::any_of(aNumbers.begin(), aNumbers.end(),
                       [rows](unsigned aNumber) { return static_cast<int>(aNumber) > rows; });
  };
  // Checked before anything is ticked or dragged, so a wrong number cancels an untouched dialog.
  if (tooHigh(mChoices.pick) || tooHigh(mChoices.order))
    return Refuse(aDialog, "the page's list has " + Counted(rows, "image"));
  // An empty list stands for every image, or for no --pick at all; the ticks then stay as the
  // dialog set them.
  if (!mChoices.pick.empty()) {
    for (int row = 0; row < rows; ++row) {
      const unsigned number = static_cast<unsigned>(RowData(list, row)) + 1;
      const bool keep =
          std::find(mChoices.pick.begin(), mChoices.pick.end(), number) != mChoices.pick.end();
      // In a list view with check boxes, state image 2 is a ticked box and 1 an empty one.
      SetRowState(list, row, INDEXTOSTATEIMAGEMASK(keep ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
  }
  if (!Reorder(aDialog, mChoices.order))
    return Refuse(aDialog, "a row of --order is not in the page's list");
  // A click toggles the box, so one that is already ticked must not be clicked.
  if (mChoices.slideshow && !IsChecked(aDialog, kSlideshowBoxId)) Click(aDialog, kSlideshowBoxId);
  if (mChoices.resize) {
    // The resize box is ticked for a plain upload only; for a slideshow the size is chosen without
    // it. Size N of the command line is entry N - 1 of the list.
    if (!mChoices.slideshow && !IsChecked(aDialog, kResizeBoxId)) Click(aDialog, kResizeBoxId);
    if (!ChooseEntry(aDialog, kSizeListId, static_cast<int>(mChoices.resize) - 1))
      return Refuse(aDialog, "the size list has no entry " + std::to_string(mChoices.resize));
  }
  ModuleDialogs::Press(aDialog, IDOK);
}

void PageDialogDriver::WorkSlideOrder(HWND aDialog, bool aWithOptions) {
  HWND list = GetDlgItem(aDialog, kListId);
  const int rows = RowCount(list);
  for (unsigned number : mChoices.order)
    if (static_cast<int>(number) > rows)
      return Refuse(aDialog, "the slide order list has " + Counted(rows, "picture"));
  if (!Reorder(aDialog, mChoices.order))
    return Refuse(aDialog, "a row of --order is not in the slide order list");
  // Without a size list in the dialog, --resize has nothing to act on here and is passed over.
  if (aWithOptions && mChoices.resize &&
      !ChooseEntry(aDialog, kSizeListId, static_cast<int>(mChoices.resize) - 1))
    return Refuse(aDialog, "the size list has no entry " + std::to_string(mChoices.resize));
  ModuleDialogs::Press(aDialog, IDOK);
}

void PageDialogDriver::WorkTags(HWND aDialog) {
  // Replaces whatever the box held, so the tags are exactly those of the command line.
  SetWindowTextW(GetDlgItem(aDialog, kTagsBoxId), Utf8ToWide(mTags).c_str());
  ModuleDialogs::Press(aDialog, IDOK);
}
