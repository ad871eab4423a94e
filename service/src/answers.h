// Bodies of the service's answers: the XML documents the toolbar reads and
// the HTML pages it opens. Every text put into them is escaped here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "faults.h"
#include "image_store.h"
#include "slideshows.h"

namespace tavlora {

// Escapes &, <, >, " and '; drops control characters that XML does not
// allow; bytes that do not form UTF-8 are taken as Latin-1 characters.
std::string XmlEscape(std::string_view text);
std::string HtmlEscape(std::string_view text);

struct UploadAnswer {
  std::optional<std::string> image_link;
  std::optional<std::string> ad_link;
  std::optional<std::string> done_page;
  std::string thumb_exists = "no";
  std::optional<std::string> thumb_link;
  std::optional<std::string> error;
};

UploadAnswer AnswerFor(const StoredImage& image, const std::string& domain);
UploadAnswer RefusalAnswer(const std::string& reason);

// <links> with image_link, ad_link, done_page, thumb_exists, thumb_link
// (each only when present) and error.
std::string UploadAnswerXml(const UploadAnswer& answer);
// The upload answer as a hostile answer fault makes it (huge, deep, links,
// longlink, quotelink, anglelink, scriptlink); any other fault gives
// UploadAnswerXml. The hostile links are written escaped, as XML wants:
// the reader sees them as they are meant.
std::string HostileAnswerXml(const Fault& fault, UploadAnswer answer);
std::string SlideshowXml(const Slideshow& show);

// A complete HTML document.
std::string HtmlDocument(const std::string& title, const std::string& body_html);

std::string ImagePage(const StoredImage& image, const std::string& domain);
std::string DonePage(const StoredImage& image, const std::string& domain);
// Short links in the order asked for, each with its image when known.
using ResolvedLinks = std::vector<std::pair<std::string, std::optional<StoredImage>>>;
std::string PicturesPage(const ResolvedLinks& pictures, const std::string& domain);
std::string ImageListPage(const std::optional<std::string>& user, const std::vector<StoredImage>& images,
                          const std::string& domain);
std::string BlogPage(const std::string& short_link, const StoredImage& image, const std::string& domain);
std::string RegisterPage(const std::string& domain);
std::string SlideshowPage(const Slideshow& show, const ResolvedLinks& slides, const std::string& domain);
std::string MessagePage(const std::string& title, const std::string& message);

}  // namespace tavlora
