// The queue files that stay after their items were done with: a file whose
// item was sent (or given up) but which could not be deleted is remembered
// by its full path, size and last write time in the toolbar's registry key
// (one value per file in its subkey "SentTagQueueFiles"), and no queue
// processor, in this process or another, sends it again while it stays as
// it is. A file that is gone, or has been written again (another size or
// time: a new record under the same name), is forgotten when the queue is
// next loaded.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#define TAVLORA_SENT_QUEUE_FILES_SUBKEY L"SentTagQueueFiles"

// Size and last write time of a queue file, as the folder lists them.
struct QueueFileStamp {
  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;
  bool operator==(const QueueFileStamp& aOther) const {
    return size == aOther.size && writeTime == aOther.writeTime;
  }
};

// Remembers aPath, with the stamp it has now, as a file not to be sent
// again; false when it is gone or cannot be remembered.
bool RememberSentQueueFile(const std::string& aPath);

// The remembered files whose stamp is still the one remembered, by path;
// the other entries are removed from the registry.
std::map<std::string, QueueFileStamp> LoadSentQueueFiles();
