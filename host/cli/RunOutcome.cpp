#include "host/cli/RunOutcome.h"

#include <cstdio>

#include "host/cli/ModuleDialogs.h"

void RunOutcome::Add(std::string aTyped, std::string aPath) {
  Item item;
  item.typed = std::move(aTyped);
  item.path = std::move(aPath);
  mItems.push_back(std::move(item));
}

void RunOutcome::AddNotHandedOver(std::string aTyped, std::string aReason) {
  Item item;
  item.typed = std::move(aTyped);
  item.handedOver = false;
  item.state = State::kRefused;
  item.reason = std::move(aReason);
  mItems.push_back(std::move(item));
}

void RunOutcome::Refused(const std::string& aPath, const std::string& aReason) {
  bool known = false;
  for (Item& item : mItems) {
    if (!item.handedOver || item.path != aPath) continue;
    known = true;
    if (item.state != State::kPending) continue;  // a row for a copy already told
    item.state = State::kRefused;
    item.reason = aReason;
    std::fprintf(stderr, "tavlora: refused %s: %s\n", item.typed.c_str(), aReason.c_str());
  }
  if (known || !mLearnFromBoxes) return;
  Add(aPath, aPath);
  mItems.back().state = State::kRefused;
  mItems.back().reason = aReason;
  std::fprintf(stderr, "tavlora: refused %s: %s\n", aPath.c_str(), aReason.c_str());
}

RunOutcome::Item* RunOutcome::Named(const std::string& aText) {
  Item* named = nullptr;
  for (Item& item : mItems) {
    if (!IsRunItem(item) || item.path.empty() || aText.find(item.path) == std::string::npos)
      continue;
    // Of two files with the same path, the first one not yet done.
    if (!named || item.path.size() > named->path.size() ||
        (item.path == named->path && named->state != State::kPending))
      named = &item;
  }
  if (named || !mLearnFromBoxes) return named;
  // "...: PATH\n..." (the boxes' texts name the path after a colon).
  const size_t colon = aText.find(": ");
  if (colon == std::string::npos) return nullptr;
  const std::string path = aText.substr(colon + 2, aText.find('\n', colon) - colon - 2);
  Add(path, path);
  return &mItems.back();
}

bool RunOutcome::IsRunItem(const Item& aItem) const {
  return aItem.handedOver && aItem.state != State::kRefused;
}

std::vector<RunOutcome::Item*> RunOutcome::RunItems() {
  std::vector<Item*> items;
  for (Item& item : mItems)
    if (IsRunItem(item)) items.push_back(&item);
  return items;
}

int RunOutcome::IndexOf(const std::string& aProgressText) const {
  size_t count = RunItemCount();
  int item = 0, of = 0;
  if (ModuleDialogs::ItemOf(aProgressText, item, of))
    return item >= 1 && static_cast<size_t>(of) == count && static_cast<size_t>(item) <= count
               ? item - 1
               : -1;
  // A run of one file shows its name.
  return count == 1 && !aProgressText.empty() ? 0 : -1;
}

RunOutcome::Item* RunOutcome::InFlight(const std::string& aProgressText) {
  const int index = IndexOf(aProgressText);
  return index >= 0 ? RunItems()[static_cast<size_t>(index)] : nullptr;
}

void RunOutcome::Uploaded(const std::string& aProgressText) {
  if (Item* item = InFlight(aProgressText)) item->state = State::kUploaded;
}

void RunOutcome::Skip(Item& aItem, const std::string& aReason) {
  aItem.state = State::kSkipped;
  aItem.reason = aReason;
}

void RunOutcome::Settle(bool aEveryResultSeen, const std::string& aCancel, int aCancelledAt) {
  std::vector<Item*> items = RunItems();
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = *items[i];
    if (item.state != State::kPending) continue;
    const bool gotPast = aCancel.empty() || static_cast<int>(i) < aCancelledAt;
    if (!aEveryResultSeen && gotPast)
      item.state = State::kUploaded;
    else
      Skip(item, !aCancel.empty() ? aCancel : "no result came for it");
  }
}

void RunOutcome::PrintSkipped() const {
  for (const Item& item : mItems)
    if (item.state == State::kSkipped)
      std::fprintf(stderr, "tavlora: skipped %s: %s\n", item.typed.c_str(), item.reason.c_str());
  for (const std::string& reason : mRunFailures)
    std::fprintf(stderr, "tavlora: the run failed: %s\n", reason.c_str());
}

std::vector<std::string> RunOutcome::NotUploaded() const {
  std::vector<std::string> names;
  for (const Item& item : mItems)
    if (item.state != State::kUploaded) names.push_back(item.typed);
  return names;
}

std::vector<std::pair<std::string, std::string>> RunOutcome::NotUploadedReasons() const {
  std::vector<std::pair<std::string, std::string>> items;
  for (const Item& item : mItems)
    if (item.state != State::kUploaded)
      items.emplace_back(item.typed, item.reason.empty() ? "no result came for it" : item.reason);
  return items;
}

size_t RunOutcome::UploadedCount() const {
  size_t count = 0;
  for (const Item& item : mItems) count += item.state == State::kUploaded;
  return count;
}

size_t RunOutcome::RunItemCount() const {
  size_t count = 0;
  for (const Item& item : mItems) count += IsRunItem(item);
  return count;
}
