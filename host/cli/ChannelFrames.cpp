/*
 * Packs frames into bytes and cuts them back out of a growing buffer; lengths and exit codes share
 * the same integer helpers.
 */
#include "host/cli/ChannelFrames.h"

namespace channel {
namespace {

void AppendUint32(std::string& aOut, uint32_t aValue) {
  for (int shift = 0; shift < 32; shift += 8) aOut.push_back(static_cast<char>(aValue >> shift));
}

uint32_t ReadUint32(const std::string& aBytes, size_t aAt) {
  uint32_t value = 0;
  // The unsigned cast keeps a byte such as 0x80 from sign-extending over the higher bytes.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(aBytes[aAt + i]);
  return value;
}

}  // namespace

std::string EncodeFrame(char aKind, const std::string& aPayload) {
  std::string frame(1, aKind);
  AppendUint32(frame, static_cast<uint32_t>(aPayload.size()));
  return frame + aPayload;
}

std::string EncodeExitCode(int aCode) {
  std::string bytes;
  AppendUint32(bytes, static_cast<uint32_t>(aCode));
  return bytes;
}

int DecodeExitCode(const std::string& aPayload) {
  return aPayload.size() == 4 ? static_cast<int>(ReadUint32(aPayload, 0)) : 1;
}

std::optional<Frame> FrameReader::Next() {
  if (mBroken || mBuffer.size() < 5) return std::nullopt;
  const uint32_t length = ReadUint32(mBuffer, 1);
  // Tested before waiting for the payload, so an oversized length ends the reader for good.
  if (length > kMaxPayload) {
    mBroken = true;
    return std::nullopt;
  }
  // Nothing is consumed until the frame is whole: length 3 needs 8 bytes.
  if (mBuffer.size() < 5 + static_cast<size_t>(length)) return std::nullopt;
  Frame frame{mBuffer[0], mBuffer.substr(5, length)};
  mBuffer.erase(0, 5 + static_cast<size_t>(length));
  return frame;
}

}  // namespace channel
