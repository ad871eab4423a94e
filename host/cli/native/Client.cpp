// tavlora-client: runs one command of ./tavlora and ends with it whatever
// ends it. Either hands the command to the profile's resident host over its
// channel (--channel FILE), or runs a host command of its own (--spawn).
//   tavlora-client --profile DIR --timeout SECONDS [--parent PID]
//                  [--service-pid PID] [--scratch DIR]
//                  (--channel FILE -- ARGS... |
//                   --spawn --pid-file FILE [--alive-file FILE] -- COMMAND...)
// SIGINT cancels the run (exit 130), SIGTERM and SIGHUP too (exit 143); so
// does the end of the parent ./tavlora, however it ends. The command's
// output streams through as it is written; the exit code is the command's.
// At the end the embedded service (--service-pid) is ended and waited for
// and the scratch folder removed, so the profile's lock, which this process
// holds, is held until nothing of the command runs.
// A command of its own (--spawn) whose --alive-file (touched by its set-up
// and then every second by its host) stays old for the timeout plus
// kHangGraceSeconds, or for the timeout plus kMakingPrefixSeconds while the
// file says "making", is ended with all its processes: exit 4.
// Exit 75: the resident host took no command (gone or replaced): the caller
// starts a new one. Exit 76: the resident host gave no sign of life within
// the timeout (plus kHangGraceSeconds): the caller ends it and exits 4. Exit
// 77: an earlier command's run did not end within the timeout: the caller
// ends the host and exits 4, as for a profile in use.
//   tavlora-client --check-display DISPLAY
// exits 0 when the X display DISPLAY answers a connection within 2 s, 1 when
// it does not (no server, or one that is stopped or hung).
#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "host/cli/ChannelFrames.h"
#include "host/cli/ExitCodes.h"

extern char** environ;

namespace {

constexpr int kNotStarted = 75;
constexpr int kHung = 76;
constexpr int kBusyTooLong = 77;
// The host says it is alive every second while a command runs, and answers
// a new client at once: this long without a word from it means it hangs.
constexpr int kHangGraceSeconds = 5;
// What making a new Wine prefix may take (about 20 s here).
constexpr int kMakingPrefixSeconds = 120;

int gSignalPipe[2] = {-1, -1};

void OnSignal(int aSignal) {
  const char number = static_cast<char>(aSignal);
  const int saved = errno;
  (void)!write(gSignalPipe[1], &number, 1);
  errno = saved;
}

int StatusOfSignal(int aSignal) { return aSignal == SIGINT ? 130 : 143; }

struct Options {
  std::string profile, channel, pidFile, aliveFile, scratch;
  unsigned timeout = 60;
  pid_t parent = 0, service = 0;
  bool spawn = false;
  std::vector<std::string> rest;
};

bool ParseOptions(int argc, char** argv, Options& aOptions) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--") {
      aOptions.rest.assign(argv + i + 1, argv + argc);
      return !aOptions.rest.empty() || !aOptions.spawn;
    }
    if (name == "--spawn") {
      aOptions.spawn = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (name == "--profile") aOptions.profile = value;
    else if (name == "--channel") aOptions.channel = value;
    else if (name == "--pid-file") aOptions.pidFile = value;
    else if (name == "--alive-file") aOptions.aliveFile = value;
    else if (name == "--scratch") aOptions.scratch = value;
    else if (name == "--timeout") aOptions.timeout = static_cast<unsigned>(std::stoul(value));
    else if (name == "--parent") aOptions.parent = static_cast<pid_t>(std::stol(value));
    else if (name == "--service-pid") aOptions.service = static_cast<pid_t>(std::stol(value));
    else return false;
  }
  return false;
}

void WriteAll(int aFd, const std::string& aBytes) {
  size_t done = 0;
  while (done < aBytes.size()) {
    const ssize_t n = write(aFd, aBytes.data() + done, aBytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed output drops the rest, as it would the host's
    done += static_cast<size_t>(n);
  }
}

bool SendAll(int aSocket, const std::string& aBytes) {
  size_t done = 0;
  while (done < aBytes.size()) {
    const ssize_t n = send(aSocket, aBytes.data() + done, aBytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A process that has ended, even one its parent has not reaped yet.
bool Gone(pid_t aPid) {
  std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
         line[close + 2] == 'X';
}

// Ends the embedded service and waits until it is gone; removes the scratch.
void EndCommandProcesses(const Options& aOptions) {
  if (aOptions.service > 0 && !Gone(aOptions.service)) {
    kill(aOptions.service, SIGTERM);
    for (int i = 0; i < 1000 && !Gone(aOptions.service); ++i) usleep(2000);
    if (!Gone(aOptions.service)) kill(aOptions.service, SIGKILL);
    while (!Gone(aOptions.service)) usleep(2000);
  }
  if (!aOptions.scratch.empty()) {
    nftw(aOptions.scratch.c_str(),
         [](const char* aPath, const struct stat*, int, struct FTW*) { return remove(aPath); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
}

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point aDeadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(aDeadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// The next signal that came that ends the command, or 0.
int TakeSignal() {
  char number = 0;
  while (read(gSignalPipe[0], &number, 1) == 1)
    if (number != SIGCHLD) return number;
  return 0;
}

int RunThroughResidentHost(const Options& aOptions, int& aSignal) {
  std::ifstream file(aOptions.channel);
  unsigned port = 0;
  std::string token;
  if (!(file >> port >> token) || port == 0 || port > 65535) return kNotStarted;
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connection < 0 ||
      connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return kNotStarted;
  std::string request = channel::EncodeFrame(channel::kToken, token);
  char directory[4096];
  if (getcwd(directory, sizeof directory)) request += channel::EncodeFrame(channel::kDirectory, directory);
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "TAVLORA_", 8) == 0)
      request += channel::EncodeFrame(channel::kVariable, *entry);
  for (const std::string& argument : aOptions.rest)
    request += channel::EncodeFrame(channel::kArgument, argument);
  request += channel::EncodeFrame(channel::kGo, std::string());
  if (!SendAll(connection, request)) return kNotStarted;

  // The host answers at once: kStarted, or kBusy while an earlier command's
  // run ends, which may take up to the timeout.
  bool started = false, busy = false, cancelled = false;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(kHangGraceSeconds);
  channel::FrameReader reader;
  for (;;) {
    pollfd waits[2] = {{connection, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    const int ready = poll(waits, 2, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (waits[1].revents & POLLIN) {
      if (const int signal = TakeSignal()) {
        if (!aSignal) aSignal = signal;
        if (!started) return 0;  // nothing ran; closing the connection drops the command
        if (!cancelled) {
          cancelled = true;
          SendAll(connection, channel::EncodeFrame(channel::kCancel, std::string()));
        }
      }
      continue;
    }
    if (ready == 0) {
      if (busy && !started) {
        // An earlier run that does not end within the timeout: the host hangs.
        std::fprintf(stderr, "tavlora: the profile %s is still in use after %u s\n",
                     aOptions.profile.c_str(), aOptions.timeout);
        return kBusyTooLong;
      }
      std::fprintf(stderr, "tavlora: the resident host of the profile gave no sign for %u s; it is ended\n",
                   started ? aOptions.timeout + kHangGraceSeconds : kHangGraceSeconds);
      return kHung;
    }
    char buffer[16 * 1024];
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!started) return kNotStarted;
      std::fprintf(stderr, "tavlora: the resident host of the profile ended during the command\n");
      return 1;
    }
    reader.Append(buffer, static_cast<size_t>(n));
    while (std::optional<channel::Frame> frame = reader.Next()) {
      switch (frame->kind) {
        case channel::kBusy:
          busy = true;
          std::fprintf(stderr, "tavlora: waiting for the other command on the profile %s (up to %u s)\n",
                       aOptions.profile.c_str(), aOptions.timeout);
          deadline = Clock::now() + std::chrono::seconds(aOptions.timeout);
          break;
        case channel::kStarted:
          started = true;
          break;
        case channel::kStdout: WriteAll(1, frame->payload); break;
        case channel::kStderr: WriteAll(2, frame->payload); break;
        case channel::kExit: return channel::DecodeExitCode(frame->payload);
        default: break;
      }
      if (started) deadline = Clock::now() + std::chrono::seconds(aOptions.timeout + kHangGraceSeconds);
    }
    if (reader.broken()) {
      std::fprintf(stderr, "tavlora: the resident host of the profile sent what it never sends\n");
      return 1;
    }
  }
}

// The host's process id, once the command has written it.
pid_t HostPid(const std::string& aPidFile) {
  std::ifstream file(aPidFile);
  long pid = 0;
  return file >> pid ? static_cast<pid_t>(pid) : 0;
}

// How long the command of aOptions has given no sign of life, in
// milliseconds, and what it said last; -1 when it has no sign file.
long long SilentForMs(const Options& aOptions, std::string& aSaid) {
  struct stat file {};
  if (aOptions.aliveFile.empty() || stat(aOptions.aliveFile.c_str(), &file) != 0) return -1;
  std::ifstream(aOptions.aliveFile) >> aSaid;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (now.tv_sec - file.st_mtim.tv_sec) * 1000LL + (now.tv_nsec - file.st_mtim.tv_nsec) / 1000000;
}

// Ends the command's processes at once (they share the child's process
// group) and the prefix's wineserver, which outlives them.
void EndOwnHost(const Options& aOptions, pid_t aChild) {
  kill(-aChild, SIGKILL);
  const pid_t server = fork();
  if (server == 0) {
    setenv("WINEPREFIX", (aOptions.profile + "/wine").c_str(), 1);
    execlp("wineserver", "wineserver", "-k", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; server > 0 && i < 500; ++i) {
    if (waitpid(server, nullptr, WNOHANG) == server) break;
    usleep(10000);
  }
  if (server > 0 && waitpid(server, nullptr, WNOHANG) == 0) {
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
  }
  waitpid(aChild, nullptr, 0);
}

int RunOwnHost(const Options& aOptions, int& aSignal) {
  if (!aOptions.aliveFile.empty()) std::ofstream(aOptions.aliveFile) << "starting\n";
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    // A session of its own: a terminal's or a process group's signal
    // reaches this client only, which cancels the run in order.
    setsid();
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    std::vector<char*> command;
    for (const std::string& part : aOptions.rest) command.push_back(const_cast<char*>(part.c_str()));
    command.push_back(nullptr);
    execvp(command[0], command.data());
    _exit(127);
  }
  bool forwarded = false;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (const int signal = TakeSignal()) {
      if (!aSignal) aSignal = signal;
    }
    // The host hears the signal as Ctrl-C and cancels the run; once it has
    // said who it is.
    if (aSignal && !forwarded) {
      if (const pid_t host = HostPid(aOptions.pidFile)) {
        kill(host, SIGINT);
        forwarded = true;
      }
    }
    std::string said;
    const long long silentMs = SilentForMs(aOptions, said);
    const long limit = static_cast<long>(aOptions.timeout) +
                       (said == "making" ? kMakingPrefixSeconds : kHangGraceSeconds);
    if (silentMs > limit * 1000LL) {
      EndOwnHost(aOptions, child);
      std::fprintf(stderr, "tavlora: %s gave no sign for %ld s; it is ended\n",
                   said == "running" ? "the host" : "the set-up of Wine for the command", limit);
      return exit_code::kTimedOut;
    }
    pollfd wait{gSignalPipe[0], POLLIN, 0};
    poll(&wait, 1, aSignal && !forwarded ? 20 : 200);
  }
}

// Wine shows a FIFO, a device and a socket alike, and opening a FIFO would
// block: the arguments that name one are told to the host by kind, one
// "KIND NAME" line each in TAVLORA_SPECIAL_FILES.
void NoteSpecialFiles(const std::vector<std::string>& aArguments) {
  std::string lines;
  for (const std::string& argument : aArguments) {
    struct stat status{};
    if (argument.find('\n') != std::string::npos || stat(argument.c_str(), &status) != 0) continue;
    const char* kind = S_ISFIFO(status.st_mode)                             ? "fifo"
                       : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "device"
                       : S_ISSOCK(status.st_mode)                           ? "socket"
                                                                            : nullptr;
    if (kind) lines += std::string(kind) + " " + argument + "\n";
  }
  if (lines.empty())
    unsetenv("TAVLORA_SPECIAL_FILES");
  else
    setenv("TAVLORA_SPECIAL_FILES", lines.c_str(), 1);
}

// A connected stream socket to the X display aDisplay ("[host]:N[.S]"), or
// -1. Only a display of this machine is reached: its Unix socket (the
// abstract one first, as the X libraries do) or 127.0.0.1. One on another
// machine is left to the X libraries: -2.
int ConnectToDisplay(const std::string& aDisplay) {
  const size_t colon = aDisplay.rfind(':');
  if (colon == std::string::npos) return -1;
  const std::string host = aDisplay.substr(0, colon);
  char* end = nullptr;
  const long number = std::strtol(aDisplay.c_str() + colon + 1, &end, 10);
  if (end == aDisplay.c_str() + colon + 1 || number < 0 || number > 65535 - 6000 ||
      (*end && *end != '.'))
    return -1;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
      const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (connection < 0) return -1;
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
      const socklen_t length =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
      if (connect(connection, reinterpret_cast<sockaddr*>(&address), length) == 0) return connection;
      close(connection);
    }
    return -1;
  }
  if (host != "localhost" && host != "127.0.0.1") return -2;
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(6000 + number));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return connection;
  close(connection);
  return -1;
}

// Whether the X server of aDisplay answers the opening of a connection
// within 2 s. Any answer counts, a refusal for want of a cookie too: the X
// libraries bring the user's cookie, and the server that refused is there.
bool DisplayAnswers(const std::string& aDisplay) {
  const int connection = ConnectToDisplay(aDisplay);
  if (connection == -2) return true;
  if (connection < 0) return false;
  // Byte order 'l' (little-endian), protocol 11.0, no authorization.
  const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  bool answered = false;
  if (SendAll(connection, std::string(setup, sizeof setup))) {
    pollfd wait{connection, POLLIN, 0};
    char first = 0;
    answered = poll(&wait, 1, 2000) == 1 && recv(connection, &first, 1, 0) == 1;
  }
  close(connection);
  return answered;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check-display") return DisplayAnswers(argv[2]) ? 0 : 1;
  Options options;
  if (!ParseOptions(argc, argv, options) || options.profile.empty() ||
      (options.spawn ? options.pidFile.empty() : options.channel.empty())) {
    std::fprintf(stderr, "tavlora-client: bad usage\n");
    return 2;
  }
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SIGCHLD only wakes the wait for an own host.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(signal, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // The end of ./tavlora, even by SIGKILL, reaches here as a SIGTERM.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (options.parent > 0 && getppid() != options.parent) OnSignal(SIGTERM);

  NoteSpecialFiles(options.rest);
  int signal = 0;
  const int status =
      options.spawn ? RunOwnHost(options, signal) : RunThroughResidentHost(options, signal);
  // A command the host did not take is tried again with a new host, with
  // the same service.
  if (status == kNotStarted && !signal) return status;
  EndCommandProcesses(options);
  if (status == kHung || status == kBusyTooLong) return status;
  return signal ? StatusOfSignal(signal) : status;
}
