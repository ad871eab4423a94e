/*
 * Redirects stdout and stderr into a pipe each, with a thread per pipe that hands what arrives to
 * the sink. The sink therefore runs off the constructing thread, possibly on both threads at once.
 * Destruction restores the streams and waits for the threads.
 */
#include "host/cli/OutputCapture.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

OutputCapture::OutputCapture(Sink aSink) : mSink(std::move(aSink)) {
  // Text buffered so far belongs to the old destination.
  std::fflush(stdout);
  std::fflush(stderr);
  Capture(mStreams[0], 1, STD_OUTPUT_HANDLE);
  Capture(mStreams[1], 2, STD_ERROR_HANDLE);
}

OutputCapture::~OutputCapture() {
  // Sends buffered text into the pipes while they are still connected.
  std::fflush(stdout);
  std::fflush(stderr);
  for (Stream& stream : mStreams) Release(stream);
}

void OutputCapture::Capture(Stream& aStream, int aFd, DWORD aStandardHandle) {
  HANDLE reader = nullptr, writer = nullptr;
  if (!CreatePipe(&reader, &writer, nullptr, 64 * 1024)) return;
  aStream.reader.Reset(reader);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(writer);
    aStream.reader.Reset();
    return;
  }
  aStream.fd = aFd;
  aStream.standardHandle = aStandardHandle;
  aStream.saved = _dup(aFd);
  _dup2(fd, aFd);  // the stream's descriptor now writes into the pipe
  // Leaves aFd as the pipe's writer, which Release counts on.
  _close(fd);
  SetStdHandle(aStandardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(aFd)));
  const int number = aFd;
  aStream.forwarder = std::thread([this, reader, number] {
    char buffer[16 * 1024];
    DWORD read = 0;
    // Fails once the last writer is closed and the pipe is empty.
    while (ReadFile(reader, buffer, sizeof buffer, &read, nullptr) && read > 0)
      mSink(number, std::string(buffer, read));
  });
}

void OutputCapture::Release(Stream& aStream) {
  if (aStream.fd < 0) return;
  // Putting the saved descriptor back closes the pipe's last writer, which
  // ends the forwarder once it has passed on what is left.
  if (aStream.saved >= 0) {
    _dup2(aStream.saved, aStream.fd);
    _close(aStream.saved);
  } else {
    _close(aStream.fd);
  }
  SetStdHandle(aStream.standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(aStream.fd)));
  // Joined before the reader closes, as the thread still reads from it.
  if (aStream.forwarder.joinable()) aStream.forwarder.join();
  aStream.reader.Reset();
  aStream.fd = -1;
}
