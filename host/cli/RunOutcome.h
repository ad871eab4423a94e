// What became of each file of a run, as the module's own signals tell it:
// the list of refused files, the retry boxes (which name their file), the
// results delivered while the progress window names the item in flight, and
// the end of the run. It gives the report's skipped files and the exit code,
// whatever the history keeps.
#pragma once

#include <string>
#include <utility>
#include <vector>

class RunOutcome {
 public:
  enum class State { kPending, kUploaded, kRefused, kSkipped };
  struct Item {
    std::string typed;  // as the user typed it
    std::string path;   // the full path the module was given, as its boxes name it
    bool handedOver = true;
    State state = State::kPending;
    std::string reason;
  };

  RunOutcome() = default;

  // A file the host gives the module; in order.
  void Add(std::string aTyped, std::string aPath);
  // A file the host did not give the module; its line was printed already.
  void AddNotHandedOver(std::string aTyped, std::string aReason);
  // Files of the Open dialog are not known beforehand: boxes add them.
  void LearnFromBoxes() { mLearnFromBoxes = true; }
  // Whether the run's files are known only from the boxes that name them.
  bool LearnsFromBoxes() const { return mLearnFromBoxes; }

  // The module refused aPath before the run (a row of its list).
  void Refused(const std::string& aPath, const std::string& aReason);
  // The item that a box's text names: the one whose path it holds (the
  // longest such); null when none does.
  Item* Named(const std::string& aText);
  // The index among the items the module runs (handed over, not refused)
  // of the item that the progress window's text names; -1 for none.
  int IndexOf(const std::string& aProgressText) const;
  // The item that the progress window's text names; null when none does.
  Item* InFlight(const std::string& aProgressText);
  // The item that the progress window's text names, as typed (the text
  // itself when it names none).
  std::string ShownInFlight(const std::string& aProgressText) const;
  // A result came while the progress window said aProgressText.
  void Uploaded(const std::string& aProgressText);
  void Skip(Item& aItem, const std::string& aReason);
  // The run failed in a step of its own, which no file is to blame for
  // (the slideshow's creation).
  void RunFailed(const std::string& aReason) { mRunFailures.push_back(aReason); }
  bool IsRunItem(const Item& aItem) const;

  // The run is over. Items still pending: when every result was seen
  // (aEveryResultSeen) they got none; otherwise (the module tells results
  // only through the page it opens) those that the run got past count as
  // uploaded. A cancelled run (aCancel says why) got past the items before
  // aCancelledAt.
  void Settle(bool aEveryResultSeen, const std::string& aCancel, int aCancelledAt);

  // One "tavlora: skipped FILE: REASON" line for each file skipped in the
  // run, and one "tavlora: the run failed: REASON" for each failure of its own.
  void PrintSkipped() const;
  // Every file that was not uploaded, as typed.
  std::vector<std::string> NotUploaded() const;
  // The same files, each with why it was not.
  std::vector<std::pair<std::string, std::string>> NotUploadedReasons() const;
  // Whether every file was uploaded and the run did all it had to.
  bool Succeeded() const { return NotUploaded().empty() && mRunFailures.empty(); }
  size_t UploadedCount() const;
  size_t RunItemCount() const;

 private:
  std::vector<Item*> RunItems();

  std::vector<Item> mItems;
  std::vector<std::string> mRunFailures;
  bool mLearnFromBoxes = false;
};
