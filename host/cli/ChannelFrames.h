// The frames that ./tavlora's client and the resident host exchange over
// the profile's channel: a kind byte, the payload's length (four bytes,
// little-endian) and the payload. Shared by both sides, so it includes
// nothing of Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace channel {

// From the client, in this order: the token, the working directory, the
// environment variables the host reads (NAME=VALUE each), the arguments,
// then kGo. kCancel at any time after: the person interrupted the command.
constexpr char kToken = 'T';
constexpr char kDirectory = 'D';
constexpr char kVariable = 'V';
constexpr char kArgument = 'A';
constexpr char kGo = 'G';
constexpr char kCancel = 'X';
// From the host: kBusy when an earlier command's run still ends, kStarted
// when this command starts, its output as it is written, kAlive every
// second from the user-interface thread while the command runs, kExit last
// (the exit code as four bytes, little-endian).
constexpr char kBusy = 'B';
constexpr char kStarted = 'S';
constexpr char kStdout = 'O';
constexpr char kStderr = 'E';
constexpr char kAlive = 'K';
constexpr char kExit = 'Q';

// A payload above this ends the connection: no frame of either side needs
// more than a few kilobytes, output comes in pieces of a pipe's size.
constexpr uint32_t kMaxPayload = 1u << 20;

struct Frame {
  char kind = 0;
  std::string payload;
};

std::string EncodeFrame(char aKind, const std::string& aPayload);
std::string EncodeExitCode(int aCode);
int DecodeExitCode(const std::string& aPayload);

// Gathers bytes as they arrive and hands out whole frames.
class FrameReader {
 public:
  void Append(const char* aBytes, size_t aLength) { mBuffer.append(aBytes, aLength); }
  // The next whole frame, if one has arrived.
  std::optional<Frame> Next();
  // A frame announced a payload above kMaxPayload: the peer is not one of ours.
  bool broken() const { return mBroken; }

 private:
  std::string mBuffer;
  bool mBroken = false;
};

}  // namespace channel
