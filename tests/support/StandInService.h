// The stand-in service for one test: the native executable started from the
// Wine process (Wine runs Unix programs), on a free port of 127.0.0.1, with
// its request log in a temporary folder; stopped with SIGTERM at the end.
#pragma once

#include <string>
#include <vector>

#include "tests/support/TestHost.h"

class StandInService {
 public:
  StandInService() = default;
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;
  ~StandInService() { Stop(); }

  // Starts the service with extra command-line arguments; false (and a
  // message in error()) when it does not come up.
  bool Start(const std::vector<std::string>& aArguments = {});
  void Stop();

  int port() const { return mPort; }
  const std::string& error() const { return mError; }
  // "http://127.0.0.1:PORT" followed by aPath.
  std::string DirectUrl(const std::string& aPath) const;

  // Makes the running host send every request through the service
  // ("network.proxy.http" and "network.proxy.http_port").
  void UseAsProxy() const;

  // POST /_control/fault and /_control/reset, sent past the host; true on 200.
  bool SetFault(const std::string& aPath, const std::string& aMode, int aCount = 0) const;
  bool ResetFaults() const;

  // The request log's lines so far.
  std::vector<std::string> LogLines() const;

 private:
  TempFolder mFolder;
  std::string mUnixFolder;
  int mPid = 0;
  int mPort = 0;
  std::string mError;
};

// Runs aArguments[0] (a Unix program such as "/bin/kill") with its arguments
// and does not wait for it; false when it could not be started.
bool StartUnixProgram(const std::vector<std::string>& aArguments);
// The Unix path of a Windows path (empty when Wine cannot name it).
std::string UnixPathOf(const std::wstring& aWindowsPath);
// A plain HTTP exchange to 127.0.0.1:aPort past the host: the status
// (0 when nothing came back) and the body.
int RawHttp(int aPort, const std::wstring& aMethod, const std::wstring& aPath,
            const std::string& aBody, const std::wstring& aHeaders, std::string* aAnswer);
