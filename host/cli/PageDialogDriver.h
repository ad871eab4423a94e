// Works the module's page and slideshow dialogs for the command-line host
// the way a person would, from the choices of the command line: it unticks
// rows of the page image selection and drags rows into order (there and in
// the slide order lists), ticks "Build slideshow?", picks a size, types the
// tags and presses the buttons. The dialogs are known by their control ids.
// With --display it leaves them to the person at the screen and only
// answers nothing. Once a dialog's procedure has filled it (from the
// dialog's own message loop), it is worked, once per dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/cli/DialogWatch.h"
#include "host/cli/PageOptions.h"

class RunOutcome;

class PageDialogDriver final : private DialogWatch::Listener {
 public:
  // aTags: typed into the tags prompt. aByHand: a person works the
  // dialogs; nothing is pressed.
  PageDialogDriver(const CliPageOptions& aChoices, std::string aTags, bool aByHand);
  ~PageDialogDriver();
  PageDialogDriver(const PageDialogDriver&) = delete;
  PageDialogDriver& operator=(const PageDialogDriver&) = delete;

  // Why the command stopped in a dialog ("the registration prompt was
  // shown: tagging needs a Tavlora account"); empty when it did not.
  const std::string& stopReason() const { return mStopReason; }
  // The module's box that names images it left out (its first line says
  // why, each further line is an address) marks them refused in aOutcome
  // and is no reason to stop.
  void ReportLeftOutTo(RunOutcome& aOutcome) { mOutcome = &aOutcome; }

 private:
  bool OnDialogFilled(HWND aDialog) override;
  void WorkSelection(HWND aDialog);
  void WorkSlideOrder(HWND aDialog, bool aWithOptions);
  void WorkTags(HWND aDialog);
  // Puts the rows whose starting positions (item data, 0-based) are listed
  // first, in that order, by dragging each one into its place.
  bool Reorder(HWND aDialog, const std::vector<unsigned>& aNumbers);
  // Presses Cancel with a reason for the report.
  void Refuse(HWND aDialog, const std::string& aReason);
  // Marks the items that a box's lines after the first name as refused;
  // false when it names none.
  bool MarkLeftOut(const std::string& aMessage);

  CliPageOptions mChoices;
  std::string mTags;
  bool mByHand;
  std::string mStopReason;
  RunOutcome* mOutcome = nullptr;
  DialogWatch mWatch;
};
