// The reordering list's moves called directly on a real list view of this
// thread with two columns and check boxes: what travels with a row, and
// the moves towards -1.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WindowReaders.h"
#include "ui/ListViewControl.h"
#include "ui/ReorderListView.h"
#include "win/ScopedGeneric.h"

namespace {

// Attaches a reordering list to a bare list view, calls its moves directly and compares the rows
// afterwards with a compact string. Fill gives a row values that depend on each other, and Rows
// checks that they still belong together while it builds the string. The columns must exist before
// Fill, and the list must be emptied before a refill. The last test carries the row order over to
// a vector of paths through the rows' item data.
struct WindowTraits {
  using Handle = HWND;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aWindow) { return aWindow != nullptr; }
  static void Close(Handle aWindow) { DestroyWindow(aWindow); }
};
using ScopedWindow = win::ScopedGeneric<WindowTraits>;

// Rows "A" ... with a second column "a-long..." (past the first read's
// 256 characters), item data = position, every other row ticked.
class ReorderListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // A popup without WS_VISIBLE: the list works as a real control but is never shown.
    mWindow = ScopedWindow(CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 400,
                                           300, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(mWindow);
    // The first argument is the mask of styles to change, so other extended styles keep their
    // state.
    SendMessageA(List(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    const CListViewControl list(List());
    list.InsertColumn(0, "Name", 100);
    list.InsertColumn(1, "Note", 200);
    ASSERT_TRUE(mView.Attach(List()));
  }

  HWND List() const { return mWindow.Get(); }

  void Fill(const std::string& aLetters, const std::string& aSelected) {
    const CListViewControl list(List());
    for (size_t i = 0; i < aLetters.size(); ++i) {
      const std::string name(1, aLetters[i]);
      const int row = list.InsertItem(static_cast<int>(i), name.c_str());
      list.SetItemText(row, 1, Note(aLetters[i]).c_str());
      LVITEMA item = {};
      // The image number is always the item data plus 10, which lets Rows notice if one of them
      // moved without the other.
      item.mask = LVIF_PARAM | LVIF_IMAGE;
      item.iItem = row;
      item.lParam = static_cast<LPARAM>(i);
      item.iImage = static_cast<int>(i) + 10;
      SendMessageA(List(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      // Ticks rows 0 and 2, so in "ABCD" A and C start ticked while B and D do not.
      ListView_SetCheckState(List(), row, i % 2 == 0);
      const bool selected = aSelected.find(aLetters[i]) != std::string::npos;
      // The last argument limits the change to the selection, so the tick set just before, which
      // is kept in the same state value, survives.
      ListView_SetItemState(List(), row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
  }

  static std::string Note(char aLetter) {
    // 304 characters in all. The ending is there to be missed: a copy cut at 256 characters would
    // lose it and no longer match.
    return std::string(300, static_cast<char>(tolower(aLetter))) + "-end";
  }

  // Each row as "letter, data, image, ticked, selected", checked against
  // the second column it must still carry.
  std::string Rows() const {
    const CListViewControl list(List());
    std::string rows;
    // "A0x*" reads as letter A, item data 0, ticked and selected; "o" stands for not ticked, and a
    // missing star for not selected.
    for (int row = 0; row < list.GetItemCount(); ++row) {
      const std::string name = list.GetItemText(row, 0);
      // The first letter is enough to rebuild the long note, so a row that left its second column
      // behind is reported by name.
      EXPECT_EQ(Note(name[0]), list.GetItemText(row, 1)) << name;
      LVITEMA item = {};
      item.mask = LVIF_PARAM | LVIF_IMAGE;
      item.iItem = row;
      SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      EXPECT_EQ(item.lParam + 10, item.iImage) << name;
      if (!rows.empty()) rows += ' ';
      rows += name + std::to_string(item.lParam) +
              (ListView_GetCheckState(List(), row) ? "x" : "o") +
              (ListView_GetItemState(List(), row, LVIS_SELECTED) ? "*" : "");
    }
    return rows;
  }

  ScopedWindow mWindow;
  // Declared after the window, so it is destroyed first, while the list view it is attached to
  // still exists.
  CReorderListView mView;
};

TEST_F(ReorderListViewTest, RowsCarryTheirColumnsDataImageAndTick) {
  struct Case {
    const char* name;
    const char* selected;
    void (*move)(CReorderListView&);
    const char* rows;
  };
  // MoveItem(0, 2) takes A to index 2, and the moved row ends up selected although nothing was
  // selected before. With -1 the selection moves one step and closes up: of A and C, C steps below
  // D and A joins it, giving B D A C; of B and D, B steps above A and D follows. No selection, a
  // full one, or one already at the end leaves the order alone.
  const Case cases[] = {
      {"MoveItem down", "", [](CReorderListView& v) { v.MoveItem(0, 2); },
       "B1o C2x A0x* D3o"},
      {"MoveItem up", "", [](CReorderListView& v) { v.MoveItem(3, 0); },
       "D3o* A0x B1o C2x"},
      {"down after row D", "AB", [](CReorderListView& v) { v.MoveSelectedDown(3); },
       "C2x D3o A0x* B1o*"},
      {"up before row A", "CD", [](CReorderListView& v) { v.MoveSelectedUp(0); },
       "C2x* D3o* A0x B1o"},
      {"a step down, the others gathered", "AC",
       [](CReorderListView& v) { v.MoveSelectedDown(-1); }, "B1o D3o A0x* C2x*"},
      {"a step up, the others gathered", "BD", [](CReorderListView& v) { v.MoveSelectedUp(-1); },
       "B1o* D3o* A0x C2x"},
      {"down with the last row selected", "D", [](CReorderListView& v) { v.MoveSelectedDown(-1); },
       "A0x B1o C2x D3o*"},
      {"down with nothing selected", "", [](CReorderListView& v) { v.MoveSelectedDown(2); },
       "A0x B1o C2x D3o"},
      {"everything selected", "ABCD", [](CReorderListView& v) { v.MoveSelectedUp(1); },
       "A0x* B1o* C2x* D3o*"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Empties the list so that a row starts from A B C D and not from the order the previous one
    // left.
    SendMessageA(List(), LVM_DELETEALLITEMS, 0, 0);
    Fill("ABCD", row.selected);
    row.move(mView);
    EXPECT_EQ(row.rows, Rows());
  }
}

TEST_F(ReorderListViewTest, ApplyListOrderFollowsTheRowsData) {
  Fill("ABCD", "D");
  // Puts D before row 1, so the item data reads 0, 3, 1, 2 from top to bottom. ApplyListOrder
  // takes the paths in that order: a, d, b, c.
  mView.MoveSelectedUp(1);
  std::vector<std::string> paths = {"a", "b", "c", "d"};
  ApplyListOrder(List(), paths);
  EXPECT_EQ((std::vector<std::string>{"a", "d", "b", "c"}), paths);

  // A row's data outside the list is refused; the list stays as it was.
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = 2;
  // There are four paths, so 7 is out of range. The two rows above still hold valid data, so the
  // unchanged vector shows that nothing is written before the bad row is found.
  item.lParam = 7;
  SendMessageA(List(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_THROW(ApplyListOrder(List(), paths), std::out_of_range);
  EXPECT_EQ((std::vector<std::string>{"a", "d", "b", "c"}), paths);
}

}  // namespace
