// A service answer parsed by the host's DOM parser, and the texts of its
// elements. Lives only while one answer is read.
#pragma once

#include <optional>
#include <string>

#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIDOMDocument.h"
#include "platform/nsIDOMParser.h"
#include "platform/nsIInputStream.h"

class CXmlDocument {
 public:
  // The longest answer that is parsed. The service's answers are a few
  // hundred bytes; a much longer one is refused before the parser builds a
  // document of it in the browser's memory.
  static constexpr PRUint32 kMaxAnswerBytes = 8 * 1024 * 1024;

  // Parses the bytes aStream has available as "text/xml". Never fails: a
  // failed step, or an answer longer than kMaxAnswerBytes, leaves the parser
  // or the document absent.
  explicit CXmlDocument(nsIInputStream* aStream);
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Both the parser and the document exist.
  bool IsLoaded() const { return mParser && mDocument; }

  // The value of the first child of the first element named aTagName
  // (case-sensitive, anywhere, in document order): empty when the element has
  // no child, nothing when there is no such element or no document.
  std::optional<std::wstring> GetElementText(const wchar_t* aTagName) const;

 private:
  ComPtr<nsIComponentManager> mComponentManager;
  ComPtr<nsIDOMParser> mParser;
  ComPtr<nsIDOMDocument> mDocument;
};
