#include "uploader/QueueFile.h"

#include <windows.h>

#include "formats/AnsiText.h"
#include "win/ScopedHandle.h"

namespace {

// A queue file holds one short record; anything much larger is no queue
// file and is not read into memory.
constexpr DWORD kLargestQueueFile = 1u << 20;
constexpr std::size_t kMaxResizeSpecBytes = 127;
constexpr DWORD kRetryDelayMs = 100;

// Lowest byte first: 300 is written as 2C 01 00 00.
void PutU32(std::vector<std::uint8_t>& aOut, std::uint32_t aValue) {
  for (int shift = 0; shift < 32; shift += 8)
    aOut.push_back(static_cast<std::uint8_t>(aValue >> shift));
}

// The length counts UTF-16 units, not bytes: "ab" becomes 02 00 00 00 61 00 62 00.
void PutText(std::vector<std::uint8_t>& aOut, const std::string& aText) {
  const std::wstring wide = AnsiToWide(aText);
  PutU32(aOut, static_cast<std::uint32_t>(wide.size()));
  for (wchar_t unit : wide) {
    aOut.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    aOut.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  }
}

// Reads fields from the front of the bytes; a read past the end fails and
// leaves the reader at the end.
class CRecordReader {
 public:
  // Only a reference is kept, so the bytes must outlive the reader.
  explicit CRecordReader(const std::vector<std::uint8_t>& aBytes) : mBytes(aBytes) {}

  std::optional<std::uint32_t> U32() {
    if (Left() < 4) return Exhaust(), std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(mBytes[mAt + i]) << (8 * i);
    mAt += 4;
    return value;
  }
  std::optional<bool> Switch() {
    if (Left() < 1) return Exhaust(), std::nullopt;
    return mBytes[mAt++] != 0;
  }
  // A length and that many UTF-16 units; empty when either is missing.
  std::string Text() {
    const std::optional<std::uint32_t> count = U32();
    if (!count || *count == 0) return std::string();
    const std::uint64_t size = std::uint64_t{*count} * 2;
    if (size > Left()) {
      Exhaust();
      return std::string();
    }
    std::wstring wide(*count, L'\0');
    for (std::uint32_t i = 0; i < *count; ++i)
      wide[i] = static_cast<wchar_t>(mBytes[mAt + 2 * i] | (mBytes[mAt + 2 * i + 1] << 8));
    mAt += static_cast<std::size_t>(size);
    try {
      return WideToAnsi(wide);
    } catch (...) {
      return std::string();
    }
  }
  // A length and that many bytes (fewer when the bytes end first), of which
  // the first aKeep are kept; nothing without the length.
  std::optional<std::string> Bytes(std::size_t aKeep) {
    const std::optional<std::uint32_t> count = U32();
    if (!count) return std::nullopt;
    const std::size_t size = *count < Left() ? *count : Left();
    std::string text(reinterpret_cast<const char*>(mBytes.data() + mAt),
                     size < aKeep ? size : aKeep);
    mAt += size;
    return text;
  }

 private:
  std::size_t Left() const { return mBytes.size() - mAt; }
  void Exhaust() { mAt = mBytes.size(); }

  const std::vector<std::uint8_t>& mBytes;
  std::size_t mAt = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeQueueRecord(const QueueRecord& aRecord) {
  std::vector<std::uint8_t> bytes;
  PutText(bytes, aRecord.item);
  PutText(bytes, aRecord.tags);
  bytes.push_back(aRecord.isPublic ? 1 : 0);
  bytes.push_back(aRecord.resizeOn ? 1 : 0);
  if (aRecord.resizeOn) {
    // Cut before the length is written, so that the length and the bytes that follow agree.
    const std::string size = aRecord.resizeSpec.substr(0, kMaxResizeSpecBytes);
    PutU32(bytes, static_cast<std::uint32_t>(size.size()));
    bytes.insert(bytes.end(), size.begin(), size.end());
  }
  bytes.push_back(aRecord.removeSizeBar ? 1 : 0);
  return bytes;
}

QueueRecordFields ReadQueueRecordFields(const std::vector<std::uint8_t>& aBytes) {
  CRecordReader reader(aBytes);
  QueueRecordFields fields;
  fields.item = reader.Text();
  fields.tags = reader.Text();
  fields.isPublic = reader.Switch();
  fields.resizeOn = reader.Switch();
  if (fields.resizeOn && *fields.resizeOn) fields.resizeSpec = reader.Bytes(kMaxResizeSpecBytes);
  fields.removeSizeBar = reader.Switch();
  return fields;
}

std::optional<QueueRecord> DecodeQueueRecord(const std::vector<std::uint8_t>& aBytes) {
  QueueRecordFields fields = ReadQueueRecordFields(aBytes);
  if (!fields.isPublic || !fields.resizeOn || !fields.removeSizeBar) return std::nullopt;
  QueueRecord record;
  record.item = std::move(fields.item);
  record.tags = std::move(fields.tags);
  record.isPublic = *fields.isPublic;
  record.resizeOn = *fields.resizeOn;
  if (fields.resizeSpec) record.resizeSpec = std::move(*fields.resizeSpec);
  record.removeSizeBar = *fields.removeSizeBar;
  return record;
}

bool WriteQueueFile(const std::string& aPath, const QueueRecord& aRecord) {
  const std::vector<std::uint8_t> bytes = EncodeQueueRecord(aRecord);
  // CREATE_ALWAYS also accepts a file that already exists and empties it, as with a name reserved
  // beforehand.
  const win::ScopedHandle file(
      CreateFileA(aPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!file.IsValid()) return false;
  DWORD written = 0;
  // A write that stores fewer bytes than asked counts as failed.
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::optional<std::vector<std::uint8_t>> ReadQueueFile(const std::string& aPath, int aAttempts) {
  win::ScopedHandle file;
  for (int attempt = 0; attempt < aAttempts; ++attempt) {
    // Waits only between attempts: six attempts sleep five times, 500 ms in all.
    if (attempt > 0) Sleep(kRetryDelayMs);
    file.Reset(CreateFileA(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr));
    if (file.IsValid()) break;
  }
  if (!file.IsValid()) return std::nullopt;
  const DWORD size = GetFileSize(file.Get(), nullptr);
  if (size == INVALID_FILE_SIZE || size > kLargestQueueFile) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  DWORD read = 0;
  if (size > 0 && !ReadFile(file.Get(), bytes.data(), size, &read, nullptr)) return std::nullopt;
  // An empty file gives an empty vector, not a failure; decoding then rejects it for its missing
  // switches.
  bytes.resize(read);
  return bytes;
}
