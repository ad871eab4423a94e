#include "host/runtime/net/CookieFile.h"

#include <cstdlib>

#include "win/ScopedHandle.h"

namespace {

// A full jar with every byte escaped stays well below this.
constexpr LONGLONG kLargestFile = 16 * 1024 * 1024;

const char kHeading[] =
    "# Cookies of the host: host, domain (1) or host (0) cookie, path, expiry (seconds since "
    "1601; 0: the session), name, value\n";

std::string Escape(const std::string& aField) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : aField) {
    if (c == '%' || c < 0x20 || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char aDigit) {
  if (aDigit >= '0' && aDigit <= '9') return aDigit - '0';
  if (aDigit >= 'A' && aDigit <= 'F') return aDigit - 'A' + 10;
  if (aDigit >= 'a' && aDigit <= 'f') return aDigit - 'a' + 10;
  return -1;
}

// False for an escape that is cut short or no hexadecimal number.
bool Unescape(const std::string& aField, std::string& aText) {
  aText.clear();
  for (size_t i = 0; i < aField.size(); ++i) {
    if (aField[i] != '%') {
      aText += aField[i];
      continue;
    }
    if (i + 2 >= aField.size()) return false;
    const int high = HexDigit(aField[i + 1]);
    const int low = HexDigit(aField[i + 2]);
    if (high < 0 || low < 0) return false;
    aText += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool HasAny(const std::string& aText, const char* aCharacters, size_t aCount) {
  return aText.find_first_of(std::string(aCharacters, aCount)) != std::string::npos;
}

// What no Cookie header may carry: line breaks and NUL.
bool BreaksHeader(const std::string& aText) { return HasAny(aText, "\r\n\0", 3); }

bool HasControl(const std::string& aText) {
  for (unsigned char c : aText)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

bool ParseLine(const std::string& aLine, StoredCookie& aCookie) {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (;;) {
    const size_t tab = aLine.find('\t', begin);
    std::string field;
    if (!Unescape(aLine.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin),
                  field))
      return false;
    fields.push_back(std::move(field));
    if (tab == std::string::npos) break;
    begin = tab + 1;
  }
  if (fields.size() != 6) return false;
  const std::string& host = fields[0];
  const std::string& kind = fields[1];
  const std::string& expires = fields[3];
  if (host.empty() || HasControl(host) || host.find(' ') != std::string::npos) return false;
  if (kind != "0" && kind != "1") return false;
  aCookie.isDomain = kind == "1";
  if (aCookie.isDomain != (host[0] == '.') || host == ".") return false;
  if (fields[2].empty() || fields[2][0] != '/' || HasControl(fields[2])) return false;
  if (expires.empty() || expires.size() > 19 ||
      expires.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (fields[4].empty() || BreaksHeader(fields[4]) || HasAny(fields[4], "=;", 2)) return false;
  if (BreaksHeader(fields[5]) || fields[5].find(';') != std::string::npos) return false;
  aCookie.host = host;
  aCookie.path = fields[2];
  aCookie.expires = std::strtoull(expires.c_str(), nullptr, 10);
  aCookie.name = fields[4];
  aCookie.value = fields[5];
  return true;
}

// Lets the process's user alone read, write and replace a new file (under
// Wine the file's mode becomes 0600).
class UserOnlySecurity {
 public:
  bool Make() {
    win::ScopedHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return false;
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return false;
    mUser.assign(size / sizeof(DWORD) + 1, 0);
    if (!GetTokenInformation(token.Get(), TokenUser, mUser.data(), size, &size)) return false;
    PSID user = reinterpret_cast<TOKEN_USER*>(mUser.data())->User.Sid;
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user);
    mAcl.assign(aclSize / sizeof(DWORD) + 1, 0);
    PACL acl = reinterpret_cast<PACL>(mAcl.data());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE,
                             user) ||
        !InitializeSecurityDescriptor(&mDescriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&mDescriptor, user, FALSE) ||
        !SetSecurityDescriptorDacl(&mDescriptor, TRUE, acl, FALSE))
      return false;
    mAttributes.nLength = sizeof(mAttributes);
    mAttributes.lpSecurityDescriptor = &mDescriptor;
    mAttributes.bInheritHandle = FALSE;
    return true;
  }
  SECURITY_ATTRIBUTES* Attributes() { return &mAttributes; }

 private:
  std::vector<DWORD> mUser;  // a TOKEN_USER
  std::vector<DWORD> mAcl;
  SECURITY_DESCRIPTOR mDescriptor = {};
  SECURITY_ATTRIBUTES mAttributes = {};
};

}  // namespace

namespace CookieFile {

std::string Format(const std::vector<StoredCookie>& aCookies) {
  std::string text = kHeading;
  for (const StoredCookie& cookie : aCookies) {
    text += Escape(cookie.host) + '\t' + (cookie.isDomain ? "1" : "0") + '\t' +
            Escape(cookie.path) + '\t' + std::to_string(cookie.expires) + '\t' +
            Escape(cookie.name) + '\t' + Escape(cookie.value) + '\n';
  }
  return text;
}

std::vector<StoredCookie> Parse(const std::string& aText) {
  std::vector<StoredCookie> cookies;
  size_t begin = 0;
  while (begin < aText.size()) {
    size_t end = aText.find('\n', begin);
    if (end == std::string::npos) end = aText.size();
    std::string line = aText.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    StoredCookie cookie;
    if (ParseLine(line, cookie)) cookies.push_back(std::move(cookie));
  }
  return cookies;
}

bool Read(const std::wstring& aFile, std::string& aText) {
  const win::ScopedHandle file(CreateFileW(aFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestFile) return false;
  std::string text(static_cast<size_t>(size.QuadPart), '\0');
  DWORD done = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (!ReadFile(file.Get(), &text[at], static_cast<DWORD>(text.size() - at), &done, nullptr))
      return false;
    if (done == 0) break;
    at += done;
  }
  text.resize(at);
  aText.swap(text);
  return true;
}

DWORD Write(const std::wstring& aFile, const std::string& aText) {
  UserOnlySecurity security;
  if (!security.Make()) return GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED;
  const std::wstring temporary = aFile + L".new";
  // One left by a write cut short goes: the new file gets the new rights.
  DeleteFileW(temporary.c_str());
  win::ScopedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security.Attributes(),
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  DWORD error = ERROR_SUCCESS;
  DWORD written = 0;
  if (!WriteFile(file.Get(), aText.data(), static_cast<DWORD>(aText.size()), &written, nullptr))
    error = GetLastError();
  else if (written != aText.size())
    error = ERROR_DISK_FULL;
  else if (!FlushFileBuffers(file.Get()))
    error = GetLastError();
  file.Reset();  // closed before the rename
  if (error == ERROR_SUCCESS && !MoveFileExW(temporary.c_str(), aFile.c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error != ERROR_SUCCESS) DeleteFileW(temporary.c_str());
  return error;
}

}  // namespace CookieFile
