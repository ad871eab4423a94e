// Hands what the process writes to its standard output and error, from
// the C library's streams or the standard handles, to a sink as it is
// written, for one command of the resident host; then puts the process's
// own outputs back.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "win/ScopedHandle.h"

class OutputCapture {
 public:
  // aSink(1 or 2, bytes) runs on a thread of each output.
  using Sink = std::function<void(int aStream, const std::string& aBytes)>;
  explicit OutputCapture(Sink aSink);
  // Flushes the streams, puts the outputs back and waits until the sink
  // has had everything.
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

 private:
  struct Stream {
    int fd = -1;
    DWORD standardHandle = 0;
    int saved = -1;  // a duplicate of the process's own output
    win::ScopedHandle reader;
    std::thread forwarder;
  };
  void Capture(Stream& aStream, int aFd, DWORD aStandardHandle);
  void Release(Stream& aStream);

  Sink mSink;
  Stream mStreams[2];
};
