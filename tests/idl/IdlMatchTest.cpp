// The C++ declarations of the scriptable interfaces follow their XPIDL
// files: the same IID and the same methods in the same order.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "idl/nsIUploadHistorySink.h"
#include "idl/nsIWebNavRequestor.h"

namespace {

std::string ReadFile(const std::string& aName) {
  // The source tree as Wine sees it, through drive Z:.
  std::string path = std::string("Z:") + TAVLORA_IDL_DIR + "/" + aName;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string StripComments(const std::string& aText) {
  std::string text = std::regex_replace(aText, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  return std::regex_replace(text, std::regex(R"(//[^\n]*)"), " ");
}

std::string Capitalized(std::string aName) {
  aName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aName[0])));
  return aName;
}

// The C++ method names an interface body of XPIDL declares, in order.
std::vector<std::string> IdlMethods(const std::string& aIdl) {
  std::string text = StripComments(aIdl);
  size_t open = text.find('{', text.find("interface "));
  std::string body = text.substr(open + 1, text.rfind('}') - open - 1);
  std::vector<std::string> methods;
  std::stringstream declarations(body);
  std::string declaration;
  const std::regex attribute(R"((readonly\s+)?attribute\s+[\w\s]+?\s(\w+)\s*$)");
  const std::regex method(R"((\w+)\s*\()");
  while (std::getline(declarations, declaration, ';')) {
    declaration = std::regex_replace(declaration, std::regex(R"(\[[^\]]*\])"), " ");
    declaration = std::regex_replace(declaration, std::regex(R"(\s+)"), " ");
    std::smatch match;
    if (std::regex_search(declaration, match, attribute)) {
      methods.push_back("Get" + Capitalized(match[2]));
      if (!match[1].matched) methods.push_back("Set" + Capitalized(match[2]));
    } else if (std::regex_search(declaration, match, method)) {
      methods.push_back(Capitalized(match[1]));
    }
  }
  return methods;
}

std::string IdlUuid(const std::string& aIdl) {
  std::smatch match;
  std::string text = StripComments(aIdl);
  EXPECT_TRUE(std::regex_search(text, match, std::regex(R"(uuid\(([0-9a-fA-F-]+)\))")));
  return match.size() > 1 ? "{" + match[1].str() + "}" : std::string();
}

std::vector<std::string> HeaderMethods(const std::string& aHeader) {
  std::vector<std::string> methods;
  const std::regex method(R"(NS_IMETHOD\s+(\w+)\s*\()");
  for (std::sregex_iterator it(aHeader.begin(), aHeader.end(), method), end; it != end; ++it)
    methods.push_back((*it)[1]);
  return methods;
}

std::string IidText(const nsIID& aIID) {
  char text[39];
  aIID.ToProvidedString(text);
  return text;
}

struct InterfaceCase {
  const char* name;
  const nsIID& iid;
};

TEST(IdlMatchTest, HeadersDeclareTheIdlMethodsInOrderWithTheSameIid) {
  const InterfaceCase cases[] = {
      {"nsIToolbarService", nsIToolbarService::GetIID()},
      {"nsIFileUploader", nsIFileUploader::GetIID()},
      {"nsIWebNavRequestor", nsIWebNavRequestor::GetIID()},
      {"nsIUploadHistorySink", nsIUploadHistorySink::GetIID()},
  };
  for (const InterfaceCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::string idl = ReadFile(std::string(row.name) + ".idl");
    std::string header = ReadFile(std::string(row.name) + ".h");
    ASSERT_FALSE(idl.empty());
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(IdlUuid(idl), IidText(row.iid));
    std::vector<std::string> expected = IdlMethods(idl);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, HeaderMethods(header));
  }
}

TEST(IdlMatchTest, ToolbarServiceHasItsTwentyFourMethods) {
  EXPECT_EQ(24u, IdlMethods(ReadFile("nsIToolbarService.idl")).size());
}

}  // namespace
