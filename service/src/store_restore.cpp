/*
 * Rebuilds the service's memory from the journal and then lets later changes be recorded in it.
 * The order matters: the records are replayed and the files checked first, the journal is
 * rewritten from the resulting state, and only then is it attached to the store and the
 * slideshows.
 */
#include "store_restore.h"

#include <algorithm>

#include "routes.h"

namespace tavlora {
namespace {

constexpr const char* kHeaderRecord = "store";
constexpr const char* kFormatVersion = "1";

}  // namespace

bool RestoreStore(ServiceState& state, std::string& note, std::string& error) {
  if (state.store.temporary()) return true;
  JournalContents contents;
  if (!state.journal.Open(state.store.root(), contents, error)) return false;
  std::size_t unknown = 0;
  for (const auto& record : contents.records) {
    if (record.kind == kHeaderRecord) {
      // A header without a version is refused too, since Get gives an empty text. The return comes
      // before Rewrite, so the journal stays untouched.
      if (record.Get("version") != kFormatVersion) {
        error = "the index of the store " + state.store.root() + " has an unknown version " + record.Get("version");
        return false;
      }
    } else if (!state.store.Replay(record) && !state.slideshows.Replay(record)) {
      ++unknown;
    }
  }
  const std::string files = state.store.CheckFiles();
  const std::vector<StoredImage> images = state.store.All();
  for (const auto& image : images) {
    // The link from an account to its images is rebuilt here from each image's owner.
    if (!image.meta.owner.empty()) state.accounts.AddImage(image.meta.owner, image.code);
  }
  const std::vector<JournalRecord> shows = state.slideshows.Records();
  std::vector<JournalRecord> records = {JournalRecord{kHeaderRecord, {{"version", kFormatVersion}}}};
  for (const auto& image : images) records.push_back(ImageRecord(image));
  records.insert(records.end(), shows.begin(), shows.end());
  if (!state.journal.Rewrite(records, error)) return false;
  // Attached after Rewrite, because the journal refuses appends until then.
  state.store.Attach(&state.journal);
  state.slideshows.Attach(&state.journal);

  note = std::to_string(images.size()) + " image(s) and " + std::to_string(shows.size()) + " slideshow(s) restored";
  if (contents.dropped_bytes > 0) {
    note += "; the last " + std::to_string(contents.dropped_bytes) +
            " byte(s) of the index were cut short or damaged and are dropped";
  }
  if (unknown > 0) note += "; " + std::to_string(unknown) + " index record(s) of unknown kinds are dropped";
  if (!files.empty()) note += "; " + files;
  return true;
}

}  // namespace tavlora
