#include "host/cli/ShownName.h"

#include <cstdio>
#include <string>

#include "platform/nsIChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nscore.h"

namespace {

bool IsControl(unsigned char aChar) { return aChar < 0x20 || aChar == 0x7F; }

// $'\n' and its kin for a run of control characters.
std::string EscapedControls(const std::string& aRun) {
  std::string out = "$'";
  for (unsigned char c : aRun) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case 0x1B: out += "\\e"; break;
      default: {
        char octal[8];
        std::snprintf(octal, sizeof(octal), "\\%03o", c);
        out += octal;
      }
    }
  }
  return out + "'";
}

struct ResultName {
  nsresult code;
  const char* name;
  const char* words;
};

// The codes the host and the module return, in one place.
const ResultName kResults[] = {
    {NS_ERROR_NOT_IMPLEMENTED, "NS_ERROR_NOT_IMPLEMENTED", "not implemented"},
    {NS_NOINTERFACE, "NS_NOINTERFACE", "the object lacks the interface asked for"},
    {NS_ERROR_NULL_POINTER, "NS_ERROR_NULL_POINTER", "a null pointer"},
    {NS_ERROR_ABORT, "NS_ERROR_ABORT", "aborted"},
    {NS_ERROR_FAILURE, "NS_ERROR_FAILURE", "a failure"},
    {NS_ERROR_UNEXPECTED, "NS_ERROR_UNEXPECTED", "an unexpected failure"},
    {NS_ERROR_OUT_OF_MEMORY, "NS_ERROR_OUT_OF_MEMORY", "out of memory"},
    {NS_ERROR_ILLEGAL_VALUE, "NS_ERROR_ILLEGAL_VALUE", "an illegal value"},
    {NS_ERROR_NO_AGGREGATION, "NS_ERROR_NO_AGGREGATION", "no aggregation"},
    {NS_ERROR_NOT_AVAILABLE, "NS_ERROR_NOT_AVAILABLE", "not available"},
    {NS_ERROR_FACTORY_NOT_REGISTERED, "NS_ERROR_FACTORY_NOT_REGISTERED", "the component is not registered"},
    {NS_ERROR_FACTORY_EXISTS, "NS_ERROR_FACTORY_EXISTS", "the component is registered already"},
    {NS_ERROR_NOT_INITIALIZED, "NS_ERROR_NOT_INITIALIZED", "not initialized"},
    {NS_ERROR_ALREADY_INITIALIZED, "NS_ERROR_ALREADY_INITIALIZED", "initialized already"},
    {NS_ERROR_FILE_NOT_FOUND, "NS_ERROR_FILE_NOT_FOUND", "no such file"},
    {NS_ERROR_FILE_ACCESS_DENIED, "NS_ERROR_FILE_ACCESS_DENIED", "permission denied"},
    {NS_ERROR_MALFORMED_URI, "NS_ERROR_MALFORMED_URI", "a malformed address"},
    {NS_ERROR_CONNECTION_REFUSED, "NS_ERROR_CONNECTION_REFUSED", "connection refused"},
    {NS_ERROR_NET_TIMEOUT, "NS_ERROR_NET_TIMEOUT", "no answer in time"},
    {NS_ERROR_IN_PROGRESS, "NS_ERROR_IN_PROGRESS", "still in progress"},
    {NS_ERROR_UNKNOWN_PROTOCOL, "NS_ERROR_UNKNOWN_PROTOCOL", "an unknown protocol"},
    {NS_ERROR_NET_RESET, "NS_ERROR_NET_RESET", "the connection was closed without an answer"},
    {NS_ERROR_UNKNOWN_HOST, "NS_ERROR_UNKNOWN_HOST", "unknown host"},
    {NS_BINDING_ABORTED, "NS_BINDING_ABORTED", "cancelled"},
    {NS_BASE_STREAM_CLOSED, "NS_BASE_STREAM_CLOSED", "the stream is closed"},
    {NS_ERROR_ALREADY_OPENED, "NS_ERROR_ALREADY_OPENED", "opened already"},
};

}  // namespace

std::string ShownName(const std::string& aName) {
  bool plain = true;
  for (unsigned char c : aName) plain = plain && !IsControl(c);
  if (plain) return aName;
  std::string out;
  for (size_t at = 0; at < aName.size();) {
    size_t end = at;
    const bool controls = IsControl(static_cast<unsigned char>(aName[at]));
    while (end < aName.size() && IsControl(static_cast<unsigned char>(aName[end])) == controls)
      ++end;
    const std::string run = aName.substr(at, end - at);
    if (controls) {
      out += EscapedControls(run);
    } else {
      out += "'";
      for (char c : run) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      out += "'";
    }
    at = end;
  }
  return out;
}

std::string ResultCode(unsigned long aCode) {
  char number[16];
  std::snprintf(number, sizeof(number), "0x%08lx", aCode);
  for (const ResultName& result : kResults)
    if (static_cast<unsigned long>(result.code) == aCode) return std::string(result.name) + " " + number;
  return number;
}

std::string ResultText(unsigned long aCode, bool aByName) {
  for (const ResultName& result : kResults) {
    if (static_cast<unsigned long>(result.code) != aCode) continue;
    return aByName ? std::string(result.words) + " (" + ResultCode(aCode) + ")" : result.words;
  }
  return "result " + ResultCode(aCode);
}

std::string Counted(unsigned long aCount, const std::string& aNoun) {
  return std::to_string(aCount) + " " + aNoun + (aCount == 1 ? "" : "s");
}
