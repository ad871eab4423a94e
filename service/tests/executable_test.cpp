// The tavlora-service program itself: start-up line, port file, request
// log, clean stop on SIGTERM and SIGINT, refusal of bad options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "test_support.h"

namespace tavlora::test {
namespace {

namespace fs = std::filesystem;

// The program, started with a pipe on its standard output.
class Program {
 public:
  // Its standard error goes to `error_file`, or nowhere.
  explicit Program(const std::vector<std::string>& args, const std::string& error_file = "") {
    std::vector<std::string> argv = {TAVLORA_SERVICE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    // execv wants an array of char pointers ended by a null pointer. They point into the strings
    // of argv, so it must not change after this.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    int fds[2];
    // Without a pipe pid_ and out_ stay -1, and the destructor has nothing to kill or close.
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    // The child puts the pipe and the error file in place of its own outputs before it becomes the
    // program. If execv fails it ends with 127, which WaitExit then returns.
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      int error = error_file.empty() ? ::open("/dev/null", O_WRONLY)
                                     : ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(error, 2);
      ::close(fds[0]);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its copy of the writing end; with that still open, a read here would
    // not see the end of the output when the program is gone.
    out_ = fds[0];
  }
  ~Program() {
    // Once WaitExit has collected the process its number may belong to another one, so a kill is
    // sent only while exited_ is false.
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // The first line of standard output, waiting up to 10 s.
  std::string FirstLine() {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      // The short wait lets the loop look at its deadline ten times a second even when the program
      // prints nothing.
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      // Reading byte by byte leaves what follows the first line in the pipe. A result other than
      // 1, such as the end of the output, returns the part read so far.
      if (::read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line.push_back(c);
    }
    return line;
  }
  // Exit code, or -1 when it did not end within the time.
  int WaitExit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // With WNOHANG waitpid returns 0 while the program still runs, so the loop can keep to its
      // limit.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A death by signal is told apart from an exit code by adding 128, as shells do: SIGKILL,
        // 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The program is still running then; the destructor ends it.
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
};

// sin_port stays 0, which makes bind pick a free port, and getsockname then tells which one. The
// socket is closed before the return, so nothing reserves the port for the caller.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = TempDir(); }
  // Runs after the test's body, when its Program objects are already destroyed and their processes
  // gone, so none of them still writes into the folder.
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(ExecutableTest, AnnouncesItsPortServesLogsAndStopsOnSigterm) {
  const std::string port_file = dir_ + "/port";
  const std::string log = dir_ + "/log";
  Program program({"--port-file", port_file, "--log", log, "--store", dir_ + "/store"});
  const std::string line = program.FirstLine();
  // rfind with position 0 matches just at the start, so this asks whether the line begins with the
  // text.
  ASSERT_EQ(line.rfind("listening 127.0.0.1:", 0), 0u) << line;
  const int port = std::stoi(line.substr(20));
  EXPECT_EQ(ReadFile(port_file), std::to_string(port) + "\n");

  ModuleForm form;
  form.AddField("xml", "yes").AddFile("fileupload", "p.bmp", "image/bmp", MakeBmp(30, 30, "\x11"));
  // The connection goes to the local port; tavlora.test appears only as the URL inside the
  // request.
  RawResponse r = RawExchange(port, ProxyPost("http://tavlora.test/", form));
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(XmlText(r.body, "image_link"));
  auto lines = ReadLines(log);
  // One request must give exactly one line, so the start of the program may not log any.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("POST http://tavlora.test:80/ 200 ", 0), 0u);
  // A directory iterator equals the default one when there are no entries, so this expects that
  // the upload left something in the store folder.
  EXPECT_EQ(fs::directory_iterator(dir_ + "/store") == fs::directory_iterator(), false);

  ::kill(program.pid(), SIGTERM);
  // Zero shows that the program ended by itself after the signal; a SIGTERM it did not handle
  // would give 128 + 15 = 143.
  EXPECT_EQ(program.WaitExit(std::chrono::seconds(5)), 0);
  EXPECT_FALSE(RawExchange(port, ProxyGet("http://tavlora.test/")).answered);
}

TEST_F(ExecutableTest, FixedPortAndSigint) {
  const int port = FreePort();
  Program program({"--port", std::to_string(port)});
  // The whole line is compared here, since the port is known beforehand.
  EXPECT_EQ(program.FirstLine(), "listening 127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(RawExchange(port, ProxyGet("http://reg.tavlora.test/v_images.php")).status, 200);
  ::kill(program.pid(), SIGINT);
  // An unhandled SIGINT would give 128 + 2 = 130 instead.
  EXPECT_EQ(program.WaitExit(std::chrono::seconds(5)), 0);
}

// A port another process listens on, whether it allows sharing the port or
// not (a service of its own does).
TEST_F(ExecutableTest, APortInUseIsNamedAndEndsWithStatus1) {
  // Both rounds use the same store folder, so the second also starts on what the first one left
  // there.
  for (const bool by_service : {false, true}) {
    SCOPED_TRACE(by_service ? "another service" : "a plain socket");
    const std::string port = std::to_string(FreePort());
    int holder = -1;
    std::unique_ptr<Program> other;
    if (by_service) {
      // Held by pointer so that it can be ended in the middle of the round, before the port is
      // needed again.
      other = std::make_unique<Program>(std::vector<std::string>{"--port", port});
      ASSERT_EQ(other->FirstLine(), "listening 127.0.0.1:" + port);
    } else {
      holder = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
      ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
      // Nothing ever accepts on this socket; listening is enough to occupy the port.
      ASSERT_EQ(::listen(holder, 1), 0);
    }
    // The file is emptied at each start of a program that writes to it, so the second round cannot
    // pass on the first round's message.
    const std::string errors = dir_ + "/errors";
    Program program({"--port", port, "--store", dir_ + "/store"}, errors);
    EXPECT_EQ(program.WaitExit(std::chrono::seconds(5)), 1);
    EXPECT_NE(ReadFile(errors).find("cannot listen on 127.0.0.1:" + port + ": the port is in use by another process"),
              std::string::npos)
        << ReadFile(errors);
    if (holder >= 0) ::close(holder);
    // Destroying the other service kills it and waits for its end, so its port is given up before
    // the next start. For the plain socket this does nothing.
    other.reset();
    // The store it did not get to use, and the port once free, are the next one's.
    Program next({"--port", port, "--store", dir_ + "/store"});
    // This line can only come if the program that failed no longer holds the lock on the store
    // folder.
    EXPECT_EQ(next.FirstLine(), "listening 127.0.0.1:" + port);
  }
}

TEST_F(ExecutableTest, BadOptionsEndWithStatus2) {
  // The cases are an unknown option, a malformed fault and a port that is not a number. Status 2
  // keeps them apart from the 1 of a port in use.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--fault", "/=nonsense"}, {"--port", "x"}}) {
    Program program(args);
    EXPECT_EQ(program.WaitExit(std::chrono::seconds(5)), 2) << args[0];
  }
}

// What a burst of requests got answered before the service was killed.
struct Answered {
  // Guards the lists and the count while the workers run. Entries stay from round to round, so a
  // later run is checked against the answers of the earlier ones.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, std::string>> images;  // link, bytes
  std::vector<std::pair<std::string, std::string>> shows;   // id, key
  std::size_t count = 0;
};

// Uploads (or makes slideshows) until the service stops answering.
void Burst(int port, int worker, Answered& answered) {
  for (int i = 0;; ++i) {
    ModuleForm form;
    std::string bytes;
    // Worker 0 makes slideshows and the others upload images, so records of both kinds mix in the
    // journal.
    const bool show = worker == 0;
    if (show) {
      form.AddField("xml", "yes");
    } else {
      // Size and text change with the worker and the request, so a mix-up would show when the
      // bytes are compared: request 5 of worker 2 asks for 42 by 35 and the text "2005".
      bytes = MakeBmp(40 + worker, 30 + i % 20, std::to_string(worker * 1000 + i));
      form.AddField("xml", "yes").AddField("tags", "burst " + std::to_string(i));
      form.AddFile("fileupload", "w" + std::to_string(worker) + "-" + std::to_string(i) + ".bmp", "image/bmp", bytes);
    }
    RawResponse r = RawExchange(port, ProxyPost(show ? "http://www.tavlora.test/slideshow/index.php"
                                                     : "http://tavlora.test/",
                                                form));
    // An answer cut short by the kill does not count as given.
    if (r.status != 200 || r.Header("content-length") != std::to_string(r.body.size())) return;
    std::lock_guard<std::mutex> lock(answered.mutex);
    if (show) {
      // A missing id or key is kept as an empty text, so it is not silently passed over when a
      // later round tries the import.
      answered.shows.emplace_back(XmlText(r.body, "id").value_or(""), XmlText(r.body, "auth_key").value_or(""));
    } else {
      answered.images.emplace_back(XmlText(r.body, "image_link").value_or(""), bytes);
    }
    ++answered.count;
    // Wakes the test, which compares the count with the number it waits for.
    answered.changed.notify_all();
  }
}

TEST_F(ExecutableTest, KillInTheMiddleOfABurstLeavesAStoreThatServesAllItAnswered) {
  const std::string store = dir_ + "/store";
  std::mt19937 random(std::random_device{}());
  Answered answered;
  // The rounds share one store, and each starts on what the kill of the round before left behind.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Program program({"--store", store, "--no-small-thumbs"});
    const std::string line = program.FirstLine();
    ASSERT_EQ(line.rfind("listening 127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(20));
    {
      // Everything answered before, by earlier runs, is still there.
      std::lock_guard<std::mutex> lock(answered.mutex);
      // The link must give back the very bytes that were uploaded, which covers both the index
      // record and the image file.
      for (const auto& [link, bytes] : answered.images) {
        RawResponse r = RawExchange(port, ProxyGet(link));
        EXPECT_EQ(r.status, 200) << link;
        EXPECT_EQ(r.body, bytes) << link;
      }
      for (const auto& [id, key] : answered.shows) {
        ModuleForm form;
        // An import succeeds only with the right key, so status 200 shows that the show and its
        // key digest both came back from the journal.
        form.AddField("url[]", "i/zzzzzzzzzz/x.jpg").AddField("id", id).AddField("auth_key", key);
        form.AddField("create", "yes");
        // The id starts with the server, so "img3/" and a code lead to the host img3.tavlora.test.
        const std::string host = "http://" + id.substr(0, id.find('/')) + ".tavlora.test";
        RawResponse r = RawExchange(port, ProxyPost(host + "/slideshow/import.php", form));
        EXPECT_EQ(r.status, 200) << id << " " << r.body;
      }
    }
    // The kill comes after a random number of answers, while the other
    // workers' requests are being written.
    const std::size_t kill_after = answered.count + std::uniform_int_distribution<std::size_t>(4, 24)(random);
    std::vector<std::thread> workers;
    // std::thread copies its arguments, so std::ref is needed for the workers to share the one
    // `answered`.
    for (int worker = 0; worker < 4; ++worker) workers.emplace_back(Burst, port, worker, std::ref(answered));
    {
      std::unique_lock<std::mutex> lock(answered.mutex);
      // The count may already be higher when the test wakes, as the workers do not stop at
      // kill_after.
      answered.changed.wait(lock, [&] { return answered.count >= kill_after; });
    }
    ::kill(program.pid(), SIGKILL);
    // With the service dead each worker's next exchange fails and Burst returns. After the joins
    // nothing writes to `answered`, so the next round can read the count without the lock.
    for (auto& worker : workers) worker.join();
    // 137 shows that the kill ended the program and that it had not stopped earlier by itself.
    EXPECT_EQ(program.WaitExit(std::chrono::seconds(5)), 128 + SIGKILL);
  }
  // The last start checks that the store still loads after the third kill; it requests no images.
  Program last({"--store", store});
  EXPECT_EQ(last.FirstLine().rfind("listening 127.0.0.1:", 0), 0u);
  // Without any answered upload the loops over the images would have had nothing to check.
  EXPECT_GT(answered.images.size(), 0u);
}

}  // namespace
}  // namespace tavlora::test
