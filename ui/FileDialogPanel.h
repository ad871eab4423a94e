// Base of the option panels that extend the system's Open dialog: a child
// dialog made from a template, whose hook hands the panel window's
// WM_INITDIALOG, WM_DESTROY, WM_SIZE and WM_COMMAND to these operations. The
// panel also owns the file buffer the Open dialog writes the chosen files to.
#pragma once

#include <windows.h>

#include <vector>

// Size of the file buffer, in bytes.
constexpr DWORD kFileBufferSize = 261000;

// Ids of the Open dialog's file-type combo box and its label, the layout
// references of the panels' controls.
constexpr int kFileTypeComboId = 1136;  // cmb1
constexpr int kFileTypeLabelId = 1089;  // stc2

class CFileDialogPanel {
 public:
  virtual ~CFileDialogPanel() = default;
  CFileDialogPanel(const CFileDialogPanel&) = delete;
  CFileDialogPanel& operator=(const CFileDialogPanel&) = delete;

  // WM_INITDIALOG of the panel window: the base keeps the panel window, the
  // Open dialog (its parent) and the two layout references.
  virtual void OnPanelInit(HWND aPanel);
  // WM_DESTROY: reads the controls back into the panel's fields (whether the
  // user pressed Open or Cancel).
  virtual void OnPanelDestroy() = 0;
  // WM_SIZE: lines the controls up with the Open dialog's.
  virtual void OnPanelSize() = 0;
  // WM_COMMAND: aCode is the notification code (high word of aWParam). The
  // base does nothing and returns 0.
  virtual LRESULT OnPanelCommand(WORD aCode, WPARAM aWParam, LPARAM aLParam);

  HWND panelWindow() const { return mPanel; }
  HWND fileDialog() const { return mFileDialog; }
  HWND fileTypeCombo() const { return mFileTypeCombo; }
  HWND fileTypeLabel() const { return mFileTypeLabel; }

  // The zeroed buffer of kFileBufferSize bytes the dialog fills: the chosen
  // entries, each ended by a zero byte, then an empty entry.
  char* fileBuffer() { return mFileBuffer.data(); }
  const char* fileBuffer() const { return mFileBuffer.data(); }
  // Where the first file name begins (the dialog's nFileOffset).
  WORD fileOffset() const { return mFileOffset; }
  void setFileOffset(WORD aOffset) { mFileOffset = aOffset; }

 protected:
  CFileDialogPanel() : mFileBuffer(kFileBufferSize, '\0') {}

  // The panel's control aId; null when there is none (or before init).
  HWND Item(int aId) const { return mPanel ? GetDlgItem(mPanel, aId) : nullptr; }

 private:
  HWND mPanel = nullptr;
  HWND mFileDialog = nullptr;
  HWND mFileTypeCombo = nullptr;
  HWND mFileTypeLabel = nullptr;
  std::vector<char> mFileBuffer;
  WORD mFileOffset = 0;
};

// Moves aControl (a panel control) under aReference (a control of the Open
// dialog): the same left edge and width, its own top and height kept. Does
// nothing when either is missing, the reference's rectangle cannot be read
// or it has no width yet (not laid out).
void AlignWithFileDialog(HWND aReference, HWND aControl);
