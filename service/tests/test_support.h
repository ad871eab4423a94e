// Helpers of the service tests: an in-process service on a free port, a
// raw socket client, a form builder that writes bodies byte for byte as
// the toolbar module does, and test images.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service.h"

namespace tavlora::test {

// A multipart form exactly as the toolbar module builds it: boundary
// "B-O-U-N-D-A-R-Y<ticks><random>", each part added in front of the
// closing delimiter, "Content-type: multipart/form-data, boundary=" header.
class ModuleForm {
 public:
  ModuleForm();
  explicit ModuleForm(std::string boundary);
  ModuleForm& AddField(const std::string& name, const std::string& value);
  // `filename` empty: no filename, Content-Type or transfer encoding lines.
  ModuleForm& AddFile(const std::string& name, const std::string& filename, const std::string& type,
                      const std::string& bytes);
  const std::string& body() const { return body_; }
  const std::string& boundary() const { return boundary_; }
  // The value the transport sends as content type.
  std::string ContentType() const { return "multipart/form-data, boundary=" + boundary_; }

 private:
  std::string boundary_;
  std::string body_;
};

struct RawResponse {
  bool answered = false;  // any bytes came back
  int status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Header(const std::string& lower_name) const;
};

// Sends the bytes to 127.0.0.1:port and reads until the server closes.
// `half_close`: end the sending side after the bytes.
RawResponse RawExchange(int port, const std::string& request, bool half_close = false);
// A request in the form a client sends through a proxy: absolute URL in the
// request line, "Content-type" header with the module's comma layout.
std::string ProxyPost(const std::string& url, const ModuleForm& form, const std::string& extra_headers = "");
std::string ProxyGet(const std::string& url, const std::string& extra_headers = "");

// Text of the first element <tag>...</tag>; nullopt when there is none.
std::optional<std::string> XmlText(const std::string& xml, const std::string& tag);

// A 24-bit BMP; the pixel bytes repeat `pattern` (any bytes at all).
std::string MakeBmp(int width, int height, const std::string& pattern);
// An image made by ImageMagick ("png", "gif", "jpg").
std::string MakeImage(int width, int height, const std::string& format);
// Width and height as ImageMagick's identify reads them ("WxH").
std::string IdentifySize(const std::string& bytes);

std::string ReadFile(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);
std::string TempDir();

// A service on a free port with its own store and log.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual void Configure(Settings&) {}

  int port() const { return service_->port(); }
  ServiceState& state() { return service_->state(); }
  RawResponse Post(const std::string& url, const ModuleForm& form, const std::string& extra_headers = "") {
    return RawExchange(port(), ProxyPost(url, form, extra_headers));
  }
  RawResponse Get(const std::string& url, const std::string& extra_headers = "") {
    return RawExchange(port(), ProxyGet(url, extra_headers));
  }
  // Uploads bytes as the module does; returns the XML answer.
  RawResponse Upload(const std::string& filename, const std::string& bytes, const std::string& extra_headers = "");
  std::vector<std::string> LogLines() const { return ReadLines(log_path_); }
  // Stops the service and starts a new one with the same settings (and
  // store) on a new port.
  void StopService();
  void StartService();
  void Restart() {
    StopService();
    StartService();
  }

  std::string dir_;
  std::string log_path_;
  Settings settings_;
  std::unique_ptr<Service> service_;
};

}  // namespace tavlora::test
