/*
 * Starts a Unix program from a Wine process and talks to it through files and HTTP. Start has a
 * shell write its process id, and the service its port, into a temporary folder that both sides
 * can name; the port is then used for direct requests and as the host's proxy, and the process id
 * is what Stop signals. RawHttp bypasses the host, so control requests work without it. Control
 * requests and proxy settings need a Start that succeeded, since the port is 0 until then.
 */
#include "tests/support/StandInService.h"

#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <sstream>

#include "host/runtime/Host.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "win/ScopedHandle.h"
#include "win/WinHttpHandle.h"

namespace {

typedef char*(CDECL* UnixFileNameFunc)(const WCHAR*);
typedef WCHAR*(CDECL* DosFileNameFunc)(const char*);

template <class F>
F WineEntry(const char* aName) {
  // Gives null where kernel32.dll has no such export, as on real Windows, so callers test the
  // result before using it.
  return reinterpret_cast<F>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), aName)));
}

std::string ShellQuote(const std::string& aText) {
  // Nothing is special to the shell inside single quotes except the quote itself, which is closed,
  // escaped and reopened: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : aText) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string ReadWholeFile(const std::wstring& aPath) {
  // Write sharing lets the file be opened while the service still has it open for writing.
  const win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
  // A file not there yet reads as empty, which atoi turns into 0; Start's polling relies on that.
  if (!file.IsValid()) return std::string();
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
    text.append(buffer, read);
  return text;
}

bool CanConnect(int aPort) {
  // Whatever status comes back proves that something is listening; RawHttp gives 0 only when no
  // answer arrived.
  return RawHttp(aPort, L"GET", L"/_control/faults", std::string(), std::wstring(), nullptr) != 0;
}

}  // namespace

std::string UnixPathOf(const std::wstring& aWindowsPath) {
  auto convert = WineEntry<UnixFileNameFunc>("wine_get_unix_file_name");
  if (!convert) return std::string();
  char* path = convert(aWindowsPath.c_str());
  if (!path) return std::string();
  std::string result(path);
  // Wine allocates the name on the process heap and leaves it to the caller to free, so it is
  // copied first.
  HeapFree(GetProcessHeap(), 0, path);
  return result;
}

bool StartUnixProgram(const std::vector<std::string>& aArguments) {
  auto convert = WineEntry<DosFileNameFunc>("wine_get_dos_file_name");
  if (!convert || aArguments.empty()) return false;
  WCHAR* program = convert(aArguments[0].c_str());
  if (!program) return false;
  std::wstring commandLine;
  for (const std::string& argument : aArguments) {
    if (!commandLine.empty()) commandLine += L' ';
    // Widens byte by byte and escapes nothing, so arguments must be ASCII and hold no double
    // quote.
    commandLine += L'"' + std::wstring(argument.begin(), argument.end()) + L'"';
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not
  // c_str().
  BOOL started = CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process);
  HeapFree(GetProcessHeap(), 0, program);
  // Wine gives no handles for a Unix program and leaves garbage in the
  // process information (now and then the value of a live handle of this
  // process): nothing there is closed.
  return started != FALSE;
}

int RawHttp(int aPort, const std::wstring& aMethod, const std::wstring& aPath,
            const std::string& aBody, const std::wstring& aHeaders, std::string* aAnswer) {
  // Declared in this order, they are closed in reverse: request first.
  const win::WinHttpHandle session(WinHttpOpen(L"TavloraTest/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return 0;
  const win::WinHttpHandle connection(
      WinHttpConnect(session.Get(), L"127.0.0.1", static_cast<INTERNET_PORT>(aPort), 0));
  if (!connection) return 0;
  const win::WinHttpHandle request(WinHttpOpenRequest(connection.Get(), aMethod.c_str(),
                                                      aPath.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                      WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request) return 0;
  DWORD length = static_cast<DWORD>(aBody.size());
  // A header length of -1 has WinHTTP measure the zero-terminated string itself. The body goes out
  // with this call, so its length is given both as the data at hand and as the total.
  if (!WinHttpSendRequest(request.Get(),
                          aHeaders.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : aHeaders.c_str(),
                          aHeaders.empty() ? 0 : static_cast<DWORD>(-1),
                          length ? const_cast<char*>(aBody.data()) : nullptr, length, length, 0) ||
      !WinHttpReceiveResponse(request.Get(), nullptr))
    return 0;
  // Stays 0 if the query fails, which callers read as no answer.
  DWORD status = 0;
  DWORD size = sizeof(status);
  WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  char buffer[4096];
  DWORD read = 0;
  // Reads to the end even when the caller wants no body. The text is appended, so a string that is
  // not empty keeps what it had.
  while (WinHttpReadData(request.Get(), buffer, sizeof(buffer), &read) && read > 0)
    if (aAnswer) aAnswer->append(buffer, read);
  return static_cast<int>(status);
}

bool StandInService::Start(const std::vector<std::string>& aArguments) {
  // The shell needs the folder's Unix path, while this process reads the same files through their
  // Windows path.
  mUnixFolder = UnixPathOf(mFolder.path());
  if (mUnixFolder.empty()) {
    mError = "Wine cannot name the temporary folder";
    return false;
  }
  // The shell writes its process id, then becomes the service under a time
  // limit: Wine starts Unix programs detached from the test process, so a
  // test that ends without Stop leaves the service running until then.
  std::string command = "exec </dev/null >/dev/null 2>&1; echo $$ > " +
                        ShellQuote(mUnixFolder + "/pid") + "; exec timeout 180 " +
                        ShellQuote(TAVLORA_SERVICE_EXE) + " --port-file " +
                        ShellQuote(mUnixFolder + "/port") + " --log " +
                        ShellQuote(mUnixFolder + "/requests.log");
  for (const std::string& argument : aArguments) command += " " + ShellQuote(argument);
  if (!StartUnixProgram({"/bin/sh", "-c", command})) {
    mError = "the service could not be started";
    return false;
  }
  // Tries 200 times with 25 ms between, so it gives up after about 5 seconds. A port of 0 means
  // that the file is missing or still empty.
  for (int attempt = 0; attempt < 200 && mPort == 0; ++attempt) {
    Sleep(25);
    mPort = std::atoi(ReadWholeFile(mFolder.File(L"port")).c_str());
  }
  // Read after the port because the shell writes it before the service starts. Each exec keeps the
  // process id, so the number is that of timeout, which passes a SIGTERM on to the service.
  mPid = std::atoi(ReadWholeFile(mFolder.File(L"pid")).c_str());
  if (mPort == 0) {
    mError = "the service wrote no port";
    // The process may be running even though no port appeared, so it is still signalled; with the
    // port at 0, Stop does not wait for it.
    Stop();
    return false;
  }
  return true;
}

void StandInService::Stop() {
  if (mPid > 0) {
    StartUnixProgram({"/bin/kill", "-TERM", std::to_string(mPid)});
    // The kill is not waited for, so the port is polled until it stops answering or 200 tries are
    // over.
    for (int attempt = 0; attempt < 200 && mPort != 0 && CanConnect(mPort); ++attempt) Sleep(25);
  }
  // With both at 0, a second Stop, such as the destructor's, does nothing.
  mPid = 0;
  mPort = 0;
}

std::string StandInService::DirectUrl(const std::string& aPath) const {
  return "http://127.0.0.1:" + std::to_string(mPort) + aPath;
}

void StandInService::UseAsProxy() const {
  ComPtr<nsIPrefService> prefs;
  // A failure here or below returns silently and leaves the proxy preferences as they were.
  if (NS_FAILED(GetServiceByContractID("@mozilla.org/preferences-service;1", prefs))) return;
  ComPtr<nsIPrefBranch> branch;
  if (NS_FAILED(prefs->GetBranch("network.proxy.", branch.Receive()))) return;
  branch->SetCharPref("http", "127.0.0.1");
  branch->SetIntPref("http_port", mPort);
}

bool StandInService::SetFault(const std::string& aPath, const std::string& aMode,
                              int aCount) const {
  // The values go into the form unescaped, so they must not contain "&", "%" or "+". A count of 0
  // is left out of the request, while 2 adds "&count=2".
  std::string body = "path=" + aPath + "&mode=" + aMode;
  if (aCount > 0) body += "&count=" + std::to_string(aCount);
  return RawHttp(mPort, L"POST", L"/_control/fault", body,
                 L"Content-Type: application/x-www-form-urlencoded\r\n", nullptr) == 200;
}

bool StandInService::ResetFaults() const {
  return RawHttp(mPort, L"POST", L"/_control/reset", std::string(),
                 L"Content-Type: application/x-www-form-urlencoded\r\n", nullptr) == 200;
}

std::vector<std::string> StandInService::LogLines() const {
  std::vector<std::string> lines;
  // Reads the whole file anew on each call, so a later call also sees requests logged since. No
  // file yet means no lines.
  std::istringstream text(ReadWholeFile(mFolder.File(L"requests.log")));
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}
