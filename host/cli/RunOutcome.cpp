#include "host/cli/RunOutcome.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "host/cli/CliContext.h"
#include "host/cli/ModuleDialogs.h"
#include "host/cli/ShownName.h"
#include "host/runtime/Utf8.h"
#include "resources/ui_ids.h"

namespace {

// The module's limit of a file's size, and its text for a file past it.
constexpr ULONGLONG kLargestFile = 0x7FFFFFF;

bool StartsWith(const std::string& aText, const std::string& aPrefix) {
  return aText.compare(0, aPrefix.size(), aPrefix) == 0;
}

void ReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  if (aFrom.empty()) return;
  for (size_t at = 0; (at = aText.find(aFrom, at)) != std::string::npos; at += aTo.size())
    aText.replace(at, aFrom.size(), aTo);
}

// The Windows path of a local item: its path, or the file its file URL
// names as the module reads it ("file:///C:/a%20b.png" is C:\a b.png).
std::string LocalPath(const std::string& aPath) {
  if (!StartsWith(aPath, "file:///")) return aPath.find("://") == std::string::npos ? aPath : "";
  std::string path;
  for (size_t i = 8; i < aPath.size(); ++i) {
    if (aPath[i] == '/') {
      path += '\\';
    } else if (aPath[i] == '%' && i + 2 < aPath.size() && std::isxdigit(static_cast<unsigned char>(aPath[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(aPath[i + 2]))) {
      path += static_cast<char>(std::stoi(aPath.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += aPath[i];
    }
  }
  return path;
}

// Whether the local file at aPath is now past the module's limit.
bool IsTooBig(const std::string& aPath) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (aPath.empty() ||
      !GetFileAttributesExW(Utf8ToWide(aPath).c_str(), GetFileExInfoStandard, &data))
    return false;
  const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return size > kLargestFile;
}

// The module's own text for a file past its limit.
std::string TooBigText() {
  wchar_t text[128] = L"";
  HMODULE module = GetModuleHandleW(L"tavlora.dll");
  if (!module || LoadStringW(module, IDS_FILE_TOO_BIG, text, 128) <= 0) return "File is too big";
  return WideToUtf8(text);
}

// A reason that names the item names it as it is shown.
std::string ReasonShown(const RunOutcome::Item& aItem) {
  std::string reason = aItem.reason;
  if (ShownName(aItem.typed) != aItem.typed) ReplaceAll(reason, aItem.typed, ShownName(aItem.typed));
  return ShownName(reason) == reason ? reason : ShownName(reason);
}

// The name as the person typed it, and with -v the path the module had.
std::string Shown(const RunOutcome::Item& aItem) {
  if (!Cli().options.verbose || aItem.path.empty() || aItem.path == aItem.typed)
    return ShownName(aItem.typed);
  return ShownName(aItem.typed) + " (" + ShownName(aItem.path) + ")";
}

}  // namespace

void RunOutcome::Add(std::string aTyped, std::string aPath) {
  Item item;
  item.typed = std::move(aTyped);
  item.path = std::move(aPath);
  mItems.push_back(std::move(item));
}

// The path stays empty and the state is refused from the start, so no box text can name this item
// and no progress index counts it.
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
    std::fprintf(stderr, "tavlora: refused %s: %s\n", Shown(item).c_str(), aReason.c_str());
  }
  if (known || !mLearnFromBoxes) return;
  Add(aPath, aPath);
  mItems.back().state = State::kRefused;
  mItems.back().reason = aReason;
  std::fprintf(stderr, "tavlora: refused %s: %s\n", ShownName(aPath).c_str(), aReason.c_str());
}

RunOutcome::Item* RunOutcome::Named(const std::string& aText) {
  Item* named = nullptr;
  for (Item& item : mItems) {
    // One path can be the start of another: a text with C:\a.png.png also holds C:\a.png, and the
    // longer match is the file that is meant. Items with no path are passed over because an empty
    // string is found in every text.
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
  // For "Failed: C:\a.png\nRetry?" the colon is at 6 and the line break at 16, so 8 characters are
  // taken from position 8. The colon of the drive does not match, as no space follows it. Without
  // a line break the length is huge and substr stops at the end of the text.
  const std::string path = aText.substr(colon + 2, aText.find('\n', colon) - colon - 2);
  Add(path, path);
  return &mItems.back();
}

// Uploaded and skipped items still count, so the indexes do not move while the run goes on.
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
  // The text counts from 1 and the index from 0: "2 of 3" gives 1 when there are three run items.
  // With any other number of run items the positions cannot be matched, and the answer is -1
  // rather than a wrong file.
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

std::string RunOutcome::ShownInFlight(const std::string& aProgressText) const {
  int index = IndexOf(aProgressText);
  for (const Item& item : mItems)
    if (IsRunItem(item) && index-- == 0) return ShownName(item.typed);
  return ShownName(aProgressText);
}

void RunOutcome::Uploaded(const std::string& aProgressText) {
  if (Item* item = InFlight(aProgressText)) item->state = State::kUploaded;
}

void RunOutcome::Skip(Item& aItem, const std::string& aReason) {
  aItem.state = State::kSkipped;
  aItem.reason = aReason;
  // A box names a local file by the path the module opened: the person
  // knows it as typed, and it is a file, not an address.
  const std::string local = LocalPath(aItem.path);
  if (local.empty()) return;
  ReplaceAll(aItem.reason, local, aItem.typed);
  const std::string transload = "Cannot transload url: ";
  if (StartsWith(aItem.reason, transload))
    aItem.reason = "Cannot upload file: " + aItem.reason.substr(transload.size());
}

void RunOutcome::Settle(bool aEveryResultSeen, const std::string& aCancel, int aCancelledAt) {
  std::vector<Item*> items = RunItems();
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = *items[i];
    if (item.state != State::kPending) continue;
    const bool gotPast = aCancel.empty() || static_cast<int>(i) < aCancelledAt;
    if (!aEveryResultSeen && gotPast)
      item.state = State::kUploaded;
    else if (aCancel.empty() && IsTooBig(LocalPath(item.path)))
      // The module passes over a file that grew past its limit in silence.
      Skip(item, TooBigText());
    else
      Skip(item, !aCancel.empty() ? aCancel : "no result came for it");
  }
}

void RunOutcome::PrintSkipped() const {
  for (const Item& item : mItems)
    if (item.state == State::kSkipped)
      std::fprintf(stderr, "tavlora: skipped %s: %s\n", Shown(item).c_str(),
                   ReasonShown(item).c_str());
  for (const std::string& reason : mRunFailures)
    std::fprintf(stderr, "tavlora: the run failed: %s\n", reason.c_str());
}

std::vector<std::string> RunOutcome::NotUploaded() const {
  std::vector<std::string> names;
  // Refused files, those never handed over and any still pending are listed too, not just the
  // skipped ones.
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
