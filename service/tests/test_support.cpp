/*
 * Drives a real service over loopback TCP, with requests and replies handled as plain bytes
 * instead of through an HTTP library. A ModuleForm grows a multipart body, ProxyPost and ProxyGet
 * write the request text, and RawExchange sends such text and splits the reply into status,
 * headers and body. The image helpers build or measure pictures, some by running convert and
 * identify in a temporary folder. ServiceTest owns one folder per test: stopping and starting the
 * service keeps its store, and TearDown removes it.
 */
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "process.h"

namespace tavlora::test {

namespace fs = std::filesystem;

ModuleForm::ModuleForm() {
  static unsigned counter = 0;
  auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count() & 0xffffffff;
  // The counter keeps forms made in the same millisecond apart: it adds 41, then 82, and as 41 is
  // odd the values repeat only after 32768 forms.
  boundary_ = "B-O-U-N-D-A-R-Y" + std::to_string(ticks) + std::to_string(++counter * 41 % 32768);
  body_ = "--" + boundary_ + "--\r\n";
}

ModuleForm::ModuleForm(std::string boundary) : boundary_(std::move(boundary)) {
  body_ = "--" + boundary_ + "--\r\n";
}

ModuleForm& ModuleForm::AddField(const std::string& name, const std::string& value) {
  // The body always ends with the closing delimiter. Dropping its last four bytes, two dashes and
  // the line end, turns --B--CRLF into --B, which opens the new part; a new closing delimiter
  // follows. The name is not escaped, so it must hold no quote or line break.
  body_.resize(body_.size() - 4);
  body_ += "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  body_ += "--" + boundary_ + "--\r\n";
  return *this;
}

ModuleForm& ModuleForm::AddFile(const std::string& name, const std::string& filename, const std::string& type,
                                const std::string& bytes) {
  body_.resize(body_.size() - 4);
  body_ += "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
  // Without a file name the part has no type or encoding either and looks like a plain field; type
  // is then ignored.
  if (!filename.empty()) {
    body_ += "; filename=\"" + filename + "\"\r\nContent-Type: " + type + "\r\nContent-Transfer-Encoding: binary";
  }
  body_ += "\r\n\r\n" + bytes + "\r\n";
  body_ += "--" + boundary_ + "--\r\n";
  return *this;
}

// Names are stored in lower case, so the argument must be too. A missing header and an empty one
// both give an empty string.
std::string RawResponse::Header(const std::string& lower_name) const {
  auto it = headers.find(lower_name);
  return it == headers.end() ? std::string() : it->second;
}

// Sends the bytes as given and reads until the service closes, so a request that leaves the
// connection open waits for the timeout. If no byte arrives, the result is returned with answered
// not set here.
RawResponse RawExchange(int port, const std::string& request, bool half_close) {
  RawResponse out;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return out;
  // The 15 seconds limit each wait for data, not the exchange as a whole.
  timeval tv{15, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return out;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the service has closed would raise SIGPIPE and
    // end the test process. A failed send only ends the loop, as a reply may already be waiting.
    ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  // Ends the sending side only, so the service sees the end of the request and can still answer.
  if (half_close) ::shutdown(fd, SHUT_WR);
  std::string data;
  char buf[65536];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) data.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  if (data.empty()) return out;
  out.answered = true;
  auto head_end = data.find("\r\n\r\n");
  std::string head = data.substr(0, head_end);
  out.body = head_end == std::string::npos ? std::string() : data.substr(head_end + 4);
  // In HTTP/1.1 200 OK the code starts at offset 9, and atoi stops at the space after it.
  if (head.rfind("HTTP/1.", 0) == 0 && head.size() > 12) out.status = std::atoi(head.c_str() + 9);
  std::size_t pos = head.find("\r\n");
  // pos stands on the line end before each header. The blank line was cut off with the body, so
  // the last header has no line end and takes the rest.
  while (pos != std::string::npos && pos < head.size()) {
    auto next = head.find("\r\n", pos + 2);
    std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      out.headers.emplace(name, value);
    }
    pos = next;
  }
  return out;
}

namespace {

std::string HostOf(const std::string& url) {
  auto start = url.find("://") + 3;
  auto end = url.find('/', start);
  std::string host = url.substr(start, end - start);
  return host.substr(0, host.find(':'));
}

// WinHTTP through a named proxy writes the port into the request line.
std::string WithPort(const std::string& url) {
  auto start = url.find("://") + 3;
  auto end = url.find('/', start);
  std::string authority = url.substr(start, end - start);
  if (authority.find(':') != std::string::npos) return url;
  return url.substr(0, start) + authority + ":80" + url.substr(end);
}

}  // namespace

// Each line in extra_headers must bring its own line end, because the one added after them is the
// blank line that closes the head.
std::string ProxyPost(const std::string& url, const ModuleForm& form, const std::string& extra_headers) {
  return "POST " + WithPort(url) + " HTTP/1.1\r\nHost: " + HostOf(url) +
         "\r\nContent-type: " + form.ContentType() + "\r\nContent-Length: " + std::to_string(form.body().size()) +
         "\r\nConnection: close\r\n" + extra_headers + "\r\n" + form.body();
}

std::string ProxyGet(const std::string& url, const std::string& extra_headers) {
  return "GET " + WithPort(url) + " HTTP/1.1\r\nHost: " + HostOf(url) + "\r\nConnection: close\r\n" +
         extra_headers + "\r\n";
}

// Finds the first element with exactly this tag and no attributes, and returns its text without
// decoding entities. An empty element gives an empty string, a missing or unclosed one nullopt.
std::optional<std::string> XmlText(const std::string& xml, const std::string& tag) {
  auto open = xml.find("<" + tag + ">");
  if (open == std::string::npos) return std::nullopt;
  auto start = open + tag.size() + 2;
  auto close = xml.find("</" + tag + ">", start);
  if (close == std::string::npos) return std::nullopt;
  return xml.substr(start, close - start);
}

std::string MakeBmp(int width, int height, const std::string& pattern) {
  // BMP rows are padded to a multiple of four bytes: a width of 7 needs 21 and takes 24, so 7 by 7
  // has 168 pixel bytes.
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
  std::string b;
  auto put16 = [&](std::uint32_t v) { b.push_back(static_cast<char>(v & 255)); b.push_back(static_cast<char>(v >> 8 & 255)); };
  auto put32 = [&](std::uint32_t v) { put16(v & 0xffff); put16(v >> 16); };
  b += "BM";
  // The pixels follow 54 bytes of headers, 14 for the file and 40 for the image, so a 7 by 7 file
  // has 222 bytes.
  put32(54 + pixels);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(pixels);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  // The pattern runs on through the row padding and must not be empty, as its size is the divisor.
  for (std::uint32_t i = 0; i < pixels; ++i) b.push_back(pattern[i % pattern.size()]);
  return b;
}

std::string TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tavlora-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer. The
  // caller removes the folder.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string MakeImage(int width, int height, const std::string& format) {
  std::string dir = TempDir();
  std::string path = dir + "/made." + format;
  // The format prefix makes convert use that encoder. If no file gets written, the caller receives
  // empty bytes.
  RunProcess({"convert", "-size", std::to_string(width) + "x" + std::to_string(height), "gradient:red-blue",
              format + ":" + path},
             std::chrono::seconds(20));
  std::string bytes = ReadFile(path);
  fs::remove_all(dir);
  return bytes;
}

std::string IdentifySize(const std::string& bytes) {
  std::string dir = TempDir();
  std::string path = dir + "/probe";
  {
    // The inner block closes the stream, so all bytes are written before identify opens the file.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // The [0] picks the first frame; otherwise an animation would print one size per frame.
  ProcessResult r = RunProcess({"identify", "-format", "%wx%h", path + "[0]"}, std::chrono::seconds(20), true);
  fs::remove_all(dir);
  return r.exit_code == 0 ? r.output : "identify failed";
}

void ServiceTest::SetUp() {
  dir_ = TempDir();
  ASSERT_FALSE(dir_.empty());
  log_path_ = dir_ + "/requests.log";
  settings_.store_dir = dir_ + "/store";
  settings_.log_file = log_path_;
  // Runs after the folder settings and before the start, so what it changes reaches the Service.
  Configure(settings_);
  StartService();
}

// May be called again when already stopped, as TearDown does after a test that stopped the service
// itself.
void ServiceTest::StopService() {
  if (service_) service_->Stop();
  service_.reset();
}

void ServiceTest::StartService() {
  // A new object from the same settings: nothing held in the old one's memory carries over, only
  // what is on disk.
  service_ = std::make_unique<Service>(settings_);
  std::string error;
  ASSERT_TRUE(service_->Start(error)) << error;
}

void ServiceTest::TearDown() {
  StopService();
  std::error_code ec;
  // The service is stopped first so that it no longer writes here; with ec a failed removal does
  // not throw.
  fs::remove_all(dir_, ec);
}

RawResponse ServiceTest::Upload(const std::string& filename, const std::string& bytes,
                                const std::string& extra_headers) {
  ModuleForm form;
  form.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("public", "yes").AddField("xml", "yes");
  form.AddFile("fileupload", filename, "image/bmp", bytes);
  return Post("http://tavlora.test/", form, extra_headers);
}

}  // namespace tavlora::test
