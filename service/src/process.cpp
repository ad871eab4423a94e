/*
 * Runs a program with a time limit and can collect its standard output. The parent alternates
 * between reading the pipe, checking for the child's exit and checking the deadline, so a full
 * pipe does not stall the child. Past the deadline the child is killed and reaped, and the output
 * so far is returned.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tavlora {
namespace {

// Owns one descriptor and closes it on each return path; -1 means none.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                         bool capture_output) {
  ProcessResult result;
  if (argv.empty()) return result;
  // Everything the child needs is prepared before fork: after fork only
  // async-signal-safe calls are made.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipe_fds[2] = {-1, -1};
  // O_CLOEXEC keeps both ends out of programs started by other threads at the same time.
  if (capture_output && ::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  Fd read_end(pipe_fds[0]);
  Fd write_end(pipe_fds[1]);

  pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 2);
      if (!capture_output) ::dup2(devnull, 1);
    }
    // The copy made by dup2 does not carry the close-on-exec flag, so descriptor 1 stays open in
    // the program.
    if (capture_output) ::dup2(pipe_fds[1], 1);
    // Do not hand the service's sockets and files to the program.
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // Means that fork succeeded; a program that can't be executed shows up as exit code 127.
  result.started = true;
  // The parent must close its write end, or read would not report end of file.
  write_end.Reset();

  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  bool reaped = false;
  bool output_open = capture_output;
  while (!reaped) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timed_out = true;
      return result;
    }
    if (output_open) {
      pollfd p{read_end.get(), POLLIN, 0};
      // Waits 50 ms at most, so the child's exit is noticed even if the pipe stays quiet.
      int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
      if (n > 0) {
        char buf[4096];
        ssize_t got = ::read(read_end.get(), buf, sizeof buf);
        if (got > 0) {
          result.output.append(buf, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          output_open = false;
        }
        // Reads again before checking for exit; the deadline is still tested on each round.
        continue;
      }
    } else {
      ::usleep(2000);
    }
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) reaped = true;
    if (r < 0 && errno != EINTR) return result;
  }
  // Collects what the child wrote just before it exited.
  if (output_open) {
    char buf[4096];
    ssize_t got;
    while ((got = ::read(read_end.get(), buf, sizeof buf)) > 0) result.output.append(buf, static_cast<std::size_t>(got));
  }
  // A child ended by a signal has no exit code, so the field keeps its initial value.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace tavlora
