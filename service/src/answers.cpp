/*
 * Turns stored images, slideshows and refusals into the XML and HTML that the service answers
 * with. For uploads, AnswerFor or RefusalAnswer fills an UploadAnswer and UploadAnswerXml writes
 * it out, while HostileAnswerXml distorts the answer for a chosen fault. The HTML pages assemble a
 * body from helpers such as Figure and Anchor and wrap it in HtmlDocument. Text is escaped where
 * it enters the markup, so callers pass it raw. Nothing is kept between calls.
 */
#include "answers.h"

namespace tavlora {
namespace {

// Takes the sequence length from each lead byte and checks that the following bytes have the form
// 10xxxxxx. Empty text passes.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    if (c < 0x80) {
      // Leads 0xC0 and 0xC1 are refused because they could only start overlong forms of ASCII
      // characters, and leads above 0xF4 because they lie beyond U+10FFFF.
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    // The bytes left include the lead byte, so a lone 0xC3 at the end gives 1 <= 1 and fails. This
    // keeps the loop below within the text.
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += 1 + extra;
  }
  return true;
}

// Serves XML and HTML alike. Each input byte is handled once, so the ampersands it writes are not
// escaped again, but text that is already escaped would be: "&amp;" becomes "&amp;amp;".
std::string Escape(std::string_view text) {
  // Decided once for the whole text: a single bad byte makes every byte from 0x80 up go out as a
  // numeric reference.
  const bool utf8 = IsValidUtf8(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // XML 1.0 forbids these control characters even as references, so a question mark takes
        // their place.
        if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
          out += "?";
        } else if (c >= 0x80 && !utf8) {
          // Reads the byte as Latin-1, whose codes equal the first 256 of Unicode: 0xE9 becomes
          // "&#233;". The output thus stays plain ASCII where the input was not UTF-8.
          out += "&#" + std::to_string(c) + ";";
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

// Only the text is escaped; the name must already be a legal tag name.
std::string Element(const char* name, const std::string& text) {
  return std::string("<") + name + ">" + XmlEscape(text) + "</" + name + ">";
}

std::string Anchor(const std::string& href, const std::string& text) {
  return "<a href=\"" + HtmlEscape(href) + "\">" + HtmlEscape(text) + "</a>";
}

// One image as a figure: its picture (thumbnail when there is one) linked
// to its page, its name and links.
std::string Figure(const StoredImage& image, const std::string& domain) {
  const std::string src = image.has_thumb ? ThumbLink(image, domain) : ImageLink(image, domain);
  std::string html = "<figure class=\"picture\" data-code=\"" + HtmlEscape(image.code) + "\">";
  html += "<a href=\"" + HtmlEscape(ImagePageLink(image, domain)) + "\"><img src=\"" + HtmlEscape(src) +
          "\" alt=\"" + HtmlEscape(image.meta.original_name) + "\"></a>";
  html += "<figcaption><span class=\"name\">" + HtmlEscape(image.meta.original_name) + "</span> " +
          Anchor(ImageLink(image, domain), ImageLink(image, domain)) + "</figcaption></figure>\n";
  return html;
}

std::string ResolvedList(const ResolvedLinks& links, const std::string& domain) {
  std::string html = "<ol class=\"pictures\">\n";
  for (const auto& [link, image] : links) {
    if (image) {
      html += "<li>" + Figure(*image, domain) + "</li>\n";
    } else {
      // A link without an image keeps its place, so the list's numbering still follows the order
      // of the links.
      html += "<li class=\"missing\">not found: " + HtmlEscape(link) + "</li>\n";
    }
  }
  return html + "</ol>\n";
}

}  // namespace

std::string XmlEscape(std::string_view text) { return Escape(text); }
std::string HtmlEscape(std::string_view text) { return Escape(text); }

UploadAnswer AnswerFor(const StoredImage& image, const std::string& domain) {
  UploadAnswer a;
  a.image_link = ImageLink(image, domain);
  a.ad_link = ImagePageLink(image, domain);
  a.done_page = DonePageLink(image, domain);
  // Written in both cases, whereas thumb_link is set only when there is a thumbnail.
  a.thumb_exists = image.has_thumb ? "yes" : "no";
  if (image.has_thumb) a.thumb_link = ThumbLink(image, domain);
  return a;
}

// Sets nothing but the reason, leaving the other fields at their defaults; UploadAnswerXml leaves
// out optional fields that are empty.
UploadAnswer RefusalAnswer(const std::string& reason) {
  UploadAnswer a;
  a.error = reason;
  return a;
}

std::string UploadAnswerXml(const UploadAnswer& a) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>\n";
  if (a.image_link) xml += Element("image_link", *a.image_link) + "\n";
  if (a.ad_link) xml += Element("ad_link", *a.ad_link) + "\n";
  if (a.done_page) xml += Element("done_page", *a.done_page) + "\n";
  xml += Element("thumb_exists", a.thumb_exists) + "\n";
  if (a.thumb_link) xml += Element("thumb_link", *a.thumb_link) + "\n";
  if (a.error) xml += Element("error", *a.error) + "\n";
  return xml + "</links>\n";
}

// Builds the answer for a fault. The meaning of fault.size depends on the kind: total bytes for
// kHuge, nesting depth for kDeep, number of links for kManyLinks and length of a link for
// kLongLink. The answer is taken by value so that its links can be altered here.
std::string HostileAnswerXml(const Fault& fault, UploadAnswer a) {
  // Stands in when the answer has no image link, as with a refusal; the .invalid domain is
  // reserved and does not resolve.
  const std::string image = a.image_link.value_or("http://i.invalid/x.png");
  switch (fault.kind) {
    case FaultKind::kHuge: {
      std::string xml = UploadAnswerXml(a);
      const std::string open = "<padding>", close = "</padding>\n</links>\n";
      // The length without any filler. With an ordinary answer of 300 bytes, the 9 bytes of the
      // closing tag go and 9 + 20 come in, giving 320; a fault size of 1000 then takes 680 filler
      // bytes and ends at exactly 1000.
      const std::size_t fixed = xml.size() - std::string("</links>\n").size() + open.size() + close.size();
      xml.resize(xml.size() - std::string("</links>\n").size());
      xml += open;
      // Without this test the unsigned subtraction would wrap for a small fault size; the answer
      // then simply keeps its fixed length.
      if (fault.size > fixed) xml.append(fault.size - fixed, 'x');
      return xml + close;
    }
    case FaultKind::kDeep: {
      std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>";
      // Each level costs 7 bytes, 3 to open and 4 to close; the 256 allows for the text around
      // them.
      xml.reserve(fault.size * 7 + 256);
      for (std::size_t i = 0; i < fault.size; ++i) xml += "<d>";
      xml += Element("image_link", image);
      for (std::size_t i = 0; i < fault.size; ++i) xml += "</d>";
      return xml + "</links>\n";
    }
    case FaultKind::kManyLinks: {
      std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>\n";
      for (std::size_t i = 0; i < fault.size; ++i) {
        // The first link stays as it is and the others get a number, so all differ: size 3 gives
        // the plain link, "?copy=1" and "?copy=2".
        xml += Element("image_link", i == 0 ? image : image + "?copy=" + std::to_string(i)) + "\n";
      }
      return xml + "</links>\n";
    }
    case FaultKind::kLongLink: {
      // The image's link and the thumbnail's, which the paste prefers.
      auto lengthen = [&fault](std::string link) {
        // The question mark puts the filler into the query. A link of 30 characters becomes 31,
        // and a fault size of 100 adds 69 more; a link already that long gains only the question
        // mark.
        link += "?";
        if (fault.size > link.size()) link.append(fault.size - link.size(), 'a');
        return link;
      };
      a.image_link = lengthen(image);
      if (a.thumb_link) a.thumb_link = lengthen(*a.thumb_link);
      return UploadAnswerXml(a);
    }
    // UploadAnswerXml escapes the quotes, so the XML stays well formed and the reader meets them
    // only after decoding. The thumbnail's link uses single quotes, the others double ones.
    case FaultKind::kQuoteLink:
      a.image_link = image + "\" onerror=\"alert(1)";
      a.ad_link = a.ad_link.value_or(image) + "\" onclick=\"alert(2)";
      if (a.thumb_link) a.thumb_link = *a.thumb_link + "' onerror='alert(3)";
      return UploadAnswerXml(a);
    case FaultKind::kAngleLink:
      a.image_link = image + "\"><script>alert(1)</script><img src=\"";
      // Also carries %img%, the mark at which the link templates take in the image.
      a.ad_link = a.ad_link.value_or(image) + "%img%\"></a><script>alert(2)</script><a href=\"";
      if (a.thumb_link) a.thumb_link = *a.thumb_link + "><b>x</b>";
      return UploadAnswerXml(a);
    // Three spellings of one scheme: plain, in mixed case and after a blank. A case-sensitive
    // comparison of the link's start would match only the first.
    case FaultKind::kScriptLink:
      a.image_link = "javascript:alert(1)";
      a.ad_link = "JavaScript:alert(document.cookie)";
      if (a.thumb_link) a.thumb_link = " javascript:alert(3)";
      return UploadAnswerXml(a);
    // Kinds with no case here get the ordinary answer.
    default:
      return UploadAnswerXml(a);
  }
}

std::string SlideshowXml(const Slideshow& show) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<slideshow>\n" + Element("id", show.id()) + "\n" +
         Element("auth_key", show.auth_key) + "\n</slideshow>\n";
}

// Escapes the title, in both places, but inserts body_html as it stands, so callers must escape
// what they put into the body and must not escape the title.
std::string HtmlDocument(const std::string& title, const std::string& body_html) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
         "</title></head>\n<body>\n<h1>" + HtmlEscape(title) + "</h1>\n" + body_html + "</body></html>\n";
}

std::string ImagePage(const StoredImage& image, const std::string& domain) {
  std::string body = "<p class=\"image\"><img src=\"" + HtmlEscape(ImageLink(image, domain)) + "\" alt=\"" +
                     HtmlEscape(image.meta.original_name) + "\"></p>\n<dl>\n";
  body += "<dt>Name</dt><dd class=\"name\">" + HtmlEscape(image.meta.original_name) + "</dd>\n";
  body += "<dt>Link</dt><dd>" + Anchor(ImageLink(image, domain), ImageLink(image, domain)) + "</dd>\n";
  if (image.has_thumb) body += "<dt>Thumbnail</dt><dd>" + Anchor(ThumbLink(image, domain), ThumbLink(image, domain)) + "</dd>\n";
  body += "<dt>Type</dt><dd>" + HtmlEscape(image.mime) + "</dd>\n";
  body += "<dt>Bytes</dt><dd>" + std::to_string(image.size) + "</dd>\n";
  // The pixel size is optional, so the row appears only when it is known. The rows for tags, owner
  // and the like are likewise left out when empty.
  if (image.pixels) {
    body += "<dt>Size</dt><dd>" + std::to_string(image.pixels->width) + "x" + std::to_string(image.pixels->height) + "</dd>\n";
  }
  body += std::string("<dt>Visibility</dt><dd>") + (image.meta.is_public ? "public" : "private") + "</dd>\n";
  if (!image.meta.tags.empty()) body += "<dt>Tags</dt><dd class=\"tags\">" + HtmlEscape(image.meta.tags) + "</dd>\n";
  if (!image.meta.optsize.empty()) body += "<dt>Requested size</dt><dd>" + HtmlEscape(image.meta.optsize) + "</dd>\n";
  body += std::string("<dt>Size bar</dt><dd>") + (image.meta.remove_size_bar ? "removed" : "shown") + "</dd>\n";
  if (!image.meta.owner.empty()) body += "<dt>Owner</dt><dd>" + HtmlEscape(image.meta.owner) + "</dd>\n";
  if (!image.meta.source_url.empty()) body += "<dt>Fetched from</dt><dd>" + HtmlEscape(image.meta.source_url) + "</dd>\n";
  return HtmlDocument("Image " + image.meta.original_name, body + "</dl>\n");
}

std::string DonePage(const StoredImage& image, const std::string& domain) {
  return HtmlDocument("Upload done", "<p>Your image is hosted.</p>\n" + Figure(image, domain));
}

std::string PicturesPage(const ResolvedLinks& pictures, const std::string& domain) {
  return HtmlDocument("Toolbar pictures", ResolvedList(pictures, domain));
}

std::string ImageListPage(const std::optional<std::string>& user, const std::vector<StoredImage>& images,
                          const std::string& domain) {
  // No user is different from a user without images: the first gets the register link and no list,
  // the second an empty list.
  if (!user) {
    return HtmlDocument("My images", "<p class=\"signed-out\">You are not signed in. " +
                                         Anchor("http://reg." + domain + "/content.php?page=register", "Register") +
                                         "</p>\n");
  }
  std::string body = "<p class=\"user\">Signed in as " + HtmlEscape(*user) + "</p>\n<ol class=\"pictures\">\n";
  for (const auto& image : images) body += "<li>" + Figure(image, domain) + "</li>\n";
  return HtmlDocument("Images of " + *user, body + "</ol>\n");
}

std::string BlogPage(const std::string& short_link, const StoredImage& image, const std::string& domain) {
  // The short link travels in the hidden field and comes back with the form's post, telling which
  // image the text is for.
  std::string body = "<form method=\"post\" action=\"/blogpost/postblog.php\">\n<input type=\"hidden\" name=\"id\" value=\"" +
                     HtmlEscape(short_link) + "\">\n" + Figure(image, domain) +
                     "<textarea name=\"text\"></textarea>\n<button>Post</button>\n</form>\n";
  return HtmlDocument("Post " + image.meta.original_name + " to your blog", body);
}

std::string RegisterPage(const std::string& domain) {
  // The domain is escaped here because this address is written straight into the markup, without
  // the help of Anchor.
  std::string body = "<p>You are signed out.</p>\n<form method=\"get\" action=\"http://reg." + HtmlEscape(domain) +
                     "/v_images.php\">\n<input name=\"login\"> <button>Sign in</button>\n</form>\n";
  return HtmlDocument("Register", body);
}

// Expects the slides already looked up; those that found no image show as missing in the list.
std::string SlideshowPage(const Slideshow& show, const ResolvedLinks& slides, const std::string& domain) {
  std::string body = "<dl>\n<dt>Id</dt><dd class=\"id\">" + HtmlEscape(show.id()) + "</dd>\n";
  body += "<dt>Size</dt><dd>" + HtmlEscape(show.size) + "</dd>\n";
  body += std::string("<dt>Visibility</dt><dd>") + (show.is_public ? "public" : "private") + "</dd>\n";
  if (!show.effect.empty()) body += "<dt>Effect</dt><dd>" + HtmlEscape(show.effect) + "</dd>\n";
  if (!show.background.empty()) body += "<dt>Background</dt><dd>" + HtmlEscape(show.background) + "</dd>\n";
  body += "</dl>\n" + ResolvedList(slides, domain);
  return HtmlDocument("Slideshow " + show.id(), body);
}

std::string MessagePage(const std::string& title, const std::string& message) {
  // The message is escaped, so callers may quote request text in it, as ImageList does with a
  // refused user name.
  return HtmlDocument(title, "<p>" + HtmlEscape(message) + "</p>\n");
}

}  // namespace tavlora
