// Generated bad input, seeded and printed, through the text utilities, the
// resize choice, the short link, the paste text, the MIME table and the
// answer reader: none may crash or hang, and each keeps what it promises.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <functional>

#include "commands/TextUtils.h"
#include "formats/ImageInfo.h"
#include "formats/LinkFormat.h"
#include "formats/MimeTypes.h"
#include "formats/UploadAnswer.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIStringInputStream.h"
#include "tests/fuzz/RandomText.h"
#include "tests/support/TestHost.h"
#include "uploader/FileUploadStrategy.h"
#include "uploader/QueueFile.h"
#include "win/ScopedHandle.h"

namespace {

// Draws pseudo-random inputs from a printed seed, runs each through one function and checks
// properties that hold for every input instead of literal results. RunInputs is the common driver:
// a maker builds an input, and a checker returns an empty text or says which promise was broken.
// Within a test the draws share one RandomText, so their order fixes the sequence, and an added
// draw changes later inputs under the same seed. The tests of the resize choice and of upload
// answers run inside a host that their fixture starts and quits.
constexpr size_t kInputs = 100000;

// An unset or empty TAVLORA_SEED gives 1224. Other text is read as a decimal number, and text that
// does not start with one gives 0. The line is flushed before the first input runs, so the seed is
// known even if the run then crashes.
unsigned Seed(const char* aRun) {
  unsigned seed = 1224;
  if (const char* given = std::getenv("TAVLORA_SEED"); given && *given)
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  std::printf("badinput %s: seed %u (TAVLORA_SEED=%u repeats it)\n", aRun, seed, seed);
  std::fflush(stdout);
  return seed;
}

// A text with its bytes that are not printable ASCII written as \xNN.
std::string Shown(const std::string& aText) {
  std::string shown;
  // Reading the bytes as unsigned makes 0xE9 print as \xE9; a signed char would be extended to
  // more digits.
  for (unsigned char c : aText) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    // The backslash is escaped too, as \x5C, so an escape in the output cannot be mistaken for the
    // same four characters in the input.
    shown += c >= 0x20 && c < 0x7F && c != '\\' ? std::string(1, static_cast<char>(c)) : escaped;
  }
  return shown;
}
std::string Shown(const std::wstring& aText) {
  std::string shown;
  for (wchar_t c : aText) {
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
    shown += c >= 0x20 && c < 0x7F && c != L'\\' ? std::string(1, static_cast<char>(c)) : escaped;
  }
  return shown;
}

// Runs aCheck on aCount inputs made by aMake; aCheck returns an empty text
// when the input kept every promise, else what it broke. Prints the run's
// figures and the first broken input.
template <class Input>
void RunInputs(const char* aName, size_t aCount, std::function<Input()> aMake,
               std::function<std::string(const Input&)> aCheck) {
  size_t broken = 0;
  DWORD slowest = 0;
  std::string first;
  const DWORD start = GetTickCount();
  for (size_t n = 0; n < aCount; ++n) {
    // The input is built before the clock is read, so the slowest time covers the check alone.
    const Input input = aMake();
    const DWORD before = GetTickCount();
    const std::string problem = aCheck(input);
    // Tick counts are unsigned, so the difference stays right when the counter wraps between the
    // two readings. The clock moves in steps of several milliseconds, so a quick check usually
    // counts as 0.
    slowest = std::max(slowest, GetTickCount() - before);
    // The increment runs only for a real problem, because && stops before it otherwise. It yields
    // 0 just once, so first keeps the earliest broken input with its index.
    if (!problem.empty() && broken++ == 0) first = "input " + std::to_string(n) + ": " + problem;
  }
  // The zeros for crashes and hangs are fixed text: a run that crashed or hung would not reach
  // this line.
  std::printf(
      "badinput %s: inputs %u, crashes 0, hangs 0, broken %u, slowest ms %lu, total ms %lu\n",
      aName, static_cast<unsigned>(aCount), static_cast<unsigned>(broken), slowest,
      GetTickCount() - start);
  std::fflush(stdout);
  // One expectation after the loop gives a single failure with one example, however many inputs
  // were broken.
  EXPECT_EQ(0u, broken) << first;
}

// The percent sign stands three times among the single characters, and most pieces begin with it.
const std::string kTextAlphabet = "%%%0123456789abcdefABCDEFxX $-_@~!(){}^#&+=[]./\\:gG\xE9\xFF\t";
// Beside complete escapes there are cut ones such as %2, digits that are not hexadecimal such as
// %zz, and signs or blanks that a lenient number parser would accept, such as %-1, %+f and % a.
const std::vector<std::string> kTextPieces = {"%",        "%2",      "%25", "%41", "%00",
                                              "%zz",      " %4",     "%-1", "%+f", "% a",
                                              "file:///", "http://", "%%41"};

TEST(BadInputTest, PercentDecodeNeverLengthensAndEnds) {
  RandomText random(Seed("PercentDecode"));
  RunInputs<std::string>(
      "PercentDecode", kInputs, [&] { return random.Narrow(kTextAlphabet, kTextPieces, 48); },
      [](const std::string& aText) -> std::string {
        const std::string decoded = PercentDecode(aText);
        // An escape turns three bytes into one, as %41 becomes A, and other bytes stay one for
        // one, so the result can shrink but not grow.
        if (decoded.size() > aText.size())
          return "longer: " + Shown(aText) + " -> " + Shown(decoded);
        // Without a percent sign there is no escape to decode, so the text must come back byte for
        // byte. This also covers the plus sign, which must not turn into a blank.
        if (aText.find('%') == std::string::npos && decoded != aText)
          return "changed without an escape: " + Shown(aText);
        return {};
      });
}

TEST(BadInputTest, MakeSafeFileNameKeepsTheLengthAndLeavesNoUnsafeCharacter) {
  // The set is spelled out here instead of being taken from the tested code, so a change on either
  // side shows. Being static, it can be used in the lambda without a capture.
  static const std::string kUnsafe = "$%-_@~!(){}^#&+=[]";
  RandomText random(Seed("MakeSafeFileName"));
  RunInputs<std::string>(
      "MakeSafeFileName", kInputs, [&] { return random.Narrow(kTextAlphabet, kTextPieces, 48); },
      [](const std::string& aText) -> std::string {
        const std::string safe = MakeSafeFileName(aText);
        if (safe.size() != aText.size()) return "length changed: " + Shown(aText);
        for (size_t i = 0; i < safe.size(); ++i) {
          // The replacement is one for one and judged by the input byte: a%b becomes a_b, while a
          // slash, a backslash or the byte 0xE9 must stay. The underscore is in the set as well
          // and maps to itself.
          const bool unsafe = kUnsafe.find(aText[i]) != std::string::npos;
          if (safe[i] != (unsafe ? '_' : aText[i]))
            return "byte " + std::to_string(i) + ": " + Shown(aText);
        }
        return {};
      });
}

// A valid size text: digits and exactly one "x" or "X", which is not last.
bool IsSizeLabel(const std::string& aSpec) {
  size_t letters = 0;
  for (char c : aSpec) {
    if (c == 'x' || c == 'X')
      ++letters;
    else if (c < '0' || c > '9')
      return false;
  }
  // The count is tested first, so back() is not reached on an empty text. The letter may stand
  // first: x240 passes, 320x does not.
  return letters == 1 && aSpec.back() != 'x' && aSpec.back() != 'X';
}

class StrategyInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }
  // TearDown runs after the test body has returned, so the body's local objects, interface
  // pointers among them, are gone before the host quits.
  void TearDown() override { mHost.Quit(); }
  TestHost mHost;
};

TEST_F(StrategyInputTest, SetResizeSpecGivesALabelOrResample) {
  // One strategy object takes all the choices in turn, so a label left over from the previous
  // choice would be caught as well.
  CFileUploadStrategy strategy(nullptr);
  RandomText random(Seed("SetResizeSpec"));
  const std::vector<std::string> pieces = {
      " (", "x", "X",    "320x240",  " (for websites)",
      "(",  "0", "1600", "resample", "Optimize without resizing"};
  // One draw in fifty uses 300 instead of 24, which makes room for texts beyond the 127 bytes that
  // a label may have.
  RunInputs<std::string>(
      "SetResizeSpec", kInputs,
      [&] { return random.Narrow("0123456789xX (abc)", pieces, random.OneIn(50) ? 300 : 24); },
      [&](const std::string& aChoice) -> std::string {
        strategy.SetResizeSpec(aChoice);
        const std::string& label = strategy.resizeSpec();
        // Any choice may end as resample; the checks that follow are for labels that claim to be a
        // size.
        if (label == "resample") return {};
        if (!IsSizeLabel(label))
          return "not a size label: " + Shown(label) + " from " + Shown(aChoice);
        if (label.size() > 127) return "longer than 127: " + Shown(aChoice);
        // For "320x240 (for websites)" this gives 320x240. Without " (" find returns npos, and the
        // minimum turns that into the first 127 bytes.
        const std::string before = aChoice.substr(0, std::min<size_t>(aChoice.find(" ("), 127));
        // A matching prefix and equal lengths together mean that label and expected text are the
        // same.
        if (before.compare(0, label.size(), label) != 0 || label.size() != before.size())
          return "not the text before \" (\": " + Shown(aChoice);
        return {};
      });
}

// The characters mix link text with what ends an attribute, a tag or a piece of bulletin-board
// code, and with two characters outside ASCII.
const std::wstring kLinkAlphabet =
    L"http://h/a.png?=&%\"'<>[] \t\n:;JjSsAaVv()1234567890\u00E9\u4E00";
// Whole pieces make rare combinations likely: script schemes in mixed case or broken by a blank or
// a tab, placeholders, character references, closing tags and complete escapes.
const std::vector<std::wstring> kLinkPieces = {
    L"http://",      L"https://", L"javascript:", L"JavaScript:", L" javascript:", L"java\tscript:",
    L"vbscript:",    L"data:",    L"%img%",       L"%ad_link%",   L"%select%",     L"%link%",
    L"%short_link%", L"%thumb%",  L"&#58;",       L"&quot;",      L"\"",           L"\"><script>",
    L"[/URL]",       L"[IMG]",    L"]",           L"%41",         L"//",           L"/"};

TEST(BadInputTest, MakeShortLinkIsASuffixOfTheLink) {
  RandomText random(Seed("MakeShortLink"));
  RunInputs<std::wstring>(
      "MakeShortLink", kInputs, [&] { return random.Wide(kLinkAlphabet, kLinkPieces, 40); },
      [](const std::wstring& aLink) -> std::string {
        CImageInfo info;
        // The link is passed as a C string and compared whole further down, which works because
        // neither the alphabet nor the pieces contain a zero character.
        info.SetImageLink(aLink.c_str());
        const size_t slashes = static_cast<size_t>(std::count(aLink.begin(), aLink.end(), L'/'));
        // With fewer than three slashes the short link may be absent; from three on it is due.
        if (!info.shortLink) return slashes >= 3 ? "no short link: " + Shown(aLink) : std::string();
        const std::wstring& shortLink = *info.shortLink;
        // The sizes are compared first, because the subtraction would wrap for a short link longer
        // than the link.
        if (shortLink.size() > aLink.size() ||
            aLink.compare(aLink.size() - shortLink.size(), shortLink.size(), shortLink) != 0)
          return "not a suffix: " + Shown(aLink);
        // Text that starts after the third slash from the end keeps exactly two: a/b/c/d gives
        // b/c/d.
        if (std::count(shortLink.begin(), shortLink.end(), L'/') != 2)
          return "not after the third slash from the end: " + Shown(aLink);
        return {};
      });
}

// Whether a link value of the paste text would run script in a browser:
// its scheme, read without surrounding blanks and inner tabs and breaks.
bool RunsScript(const std::wstring& aValue) {
  // Blanks and control characters are dropped while the probe is still empty, tabs and line breaks
  // anywhere. So " java\tscript:x" is probed as javascript:x, which is how browsers read such a
  // link.
  std::wstring probe;
  for (wchar_t c : aValue)
    if (c != L'\t' && c != L'\n' && c != L'\r' && !(probe.empty() && c <= L' '))
      probe += static_cast<wchar_t>(std::towlower(c));
  for (const wchar_t* scheme : {L"javascript:", L"vbscript:", L"data:"})
    if (probe.rfind(scheme, 0) == 0) return true;
  return false;
}

// Splits aText at each aSeparator.
std::vector<std::wstring> Split(const std::wstring& aText, wchar_t aSeparator) {
  // Starting with one empty field means that n separators always give n + 1 fields, and an empty
  // text gives one.
  std::vector<std::wstring> fields(1);
  for (wchar_t c : aText) {
    if (c == aSeparator)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

TEST(BadInputTest, FormatLinkKeepsEveryLinkInsideItsPlace) {
  RandomText random(Seed("FormatLink"));
  struct Links {
    CImageInfo info;
    int style;
  };
  // About one link in eight is absent, so the fallback from thumbnail to image and the empty
  // places in the template are covered too.
  auto text = [&]() -> CImageInfo::Text {
    if (random.OneIn(8)) return std::nullopt;
    return random.Wide(kLinkAlphabet, kLinkPieces, 30);
  };
  RunInputs<Links>(
      "FormatLink", kInputs,
      [&] {
        Links links;
        links.info.imageLink = text();
        links.info.adLink = text();
        links.info.thumbLink = text();
        // The short link is derived from imageLink, so it is made after that has been set.
        links.info.MakeShortLink();
        links.style = static_cast<int>(random.Between(0, 2));
        return links;
      },
      [](const Links& aLinks) -> std::string {
        // The numbers match the linkStyle setting: 0 is html, 1 is upper case, and 2 leaves both
        // flags off for lower-case code.
        const bool html = aLinks.style == 0, upper = aLinks.style == 1;
        const std::wstring paste = FormatLink(aLinks.info, true, html, upper);
        std::vector<std::wstring> values;
        if (html) {
          // <a href="V" target="_blank"><img src="V" border="0" alt=".." title=".." /></a>
          const std::vector<std::wstring> fields = Split(paste, L'"');
          // The six attributes of the template hold twelve quotes and so give 13 fields, and its
          // three tags hold three of each angle bracket. A single raw quote from a link would make
          // it 14.
          if (fields.size() != 13 || std::count(paste.begin(), paste.end(), L'<') != 3 ||
              std::count(paste.begin(), paste.end(), L'>') != 3)
            return "the template broke: " + Shown(paste);
          // Field 0 is the text up to the first quote, so href is field 1, target field 3 and src
          // field 5.
          values = {fields[1], fields[5]};
        } else {
          // The upper-case form has four tags, the lower-case one three. In the loop below, the
          // field URL=V] is cut at the equals sign and ends before the bracket. IMG]V is cut at
          // the bracket itself, so the length comes out as 0 - 1, wraps to npos and takes the rest
          // of the field.
          const size_t brackets = upper ? 4 : 3;
          if (static_cast<size_t>(std::count(paste.begin(), paste.end(), L'[')) != brackets ||
              static_cast<size_t>(std::count(paste.begin(), paste.end(), L']')) != brackets)
            return "the code broke: " + Shown(paste);
          // [URL=V][IMG]V[/IMG][/URL] or [url=V][img=V][/url]
          for (const std::wstring& field : Split(paste, L'['))
            if (size_t cut = field.find_first_of(L"=]"); cut != std::wstring::npos)
              values.push_back(field.substr(cut + 1, field.find(L']') - cut - 1));
        }
        for (const std::wstring& value : values)
          if (RunsScript(value)) return "a script link: " + Shown(paste);
        // The link pieces contain %img% as well, and there its percent signs should have become
        // %25. A hit means that the template's own place was not filled or that a link's text came
        // through unescaped.
        if (paste.find(L"%img%") != std::wstring::npos)
          return "a placeholder left: " + Shown(paste);
        return {};
      });
}

TEST(BadInputTest, GetMimeTypeForFileAnswersOnlyForTheTableExtensions) {
  static const char* const kExtensions[] = {"jpg", "jpeg", "jpe",  "png", "gif",
                                            "bmp", "tif",  "tiff", "swf"};
  RandomText random(Seed("GetMimeTypeForFile"));
  // Beside bare dots and separators there are near misses: .jpeg with a trailing blank and png
  // with a blank after its dot must not be recognized.
  std::vector<std::string> pieces = {".", "..", "\\", "/", ".JPG", ".Tiff", ".jpeg ", ". png"};
  for (const char* extension : kExtensions) pieces.push_back(std::string(".") + extension);
  RunInputs<std::string>(
      "GetMimeTypeForFile", kInputs,
      [&] { return random.Narrow("abcdefgijmnpstwJPGT.\\/ \xE9", pieces, 20); },
      [](const std::string& aName) -> std::string {
        const char* type = GetMimeTypeForFile(aName);
        // The expected answer is worked out separately from the text after the last dot, even when
        // a path separator follows that dot.
        const size_t dot = aName.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : aName.substr(dot + 1);
        // Only A to Z are lowered, by arithmetic, so the locale and the byte 0xE9 play no part.
        for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const bool listed =
            dot != std::string::npos &&
            std::find_if(std::begin(kExtensions), std::end(kExtensions),
                         [&](const char* e) { return extension == e; }) != std::end(kExtensions);
        // The comparison is about whether there is a type at all, not about which one.
        if (listed != (type != nullptr)) return "wrong answer for " + Shown(aName);
        return {};
      });
}

// Inherits the start and quit of the host, which the stream component and the parser need.
class AnswerInputTest : public StrategyInputTest {
 protected:
  // Failure is returned as null and reported by the checker, so it goes into the driver's count
  // instead of raising an expectation for each input.
  ComPtr<nsIInputStream> Stream(const std::string& aBytes) {
    ComPtr<nsIStringInputStream> stream;
    if (NS_FAILED(CreateInstanceByContractID("@mozilla.org/io/string-input-stream;1", stream)) ||
        !stream)
      return nullptr;
    stream->SetData(aBytes.data(), static_cast<PRInt32>(aBytes.size()));
    ComPtr<nsIInputStream> input;
    input.QueryFrom(stream.Get());
    return input;
  }
};

TEST_F(AnswerInputTest, MutatedAnswersAreReadOrLeaveTheRecordAlone) {
  // The starting points are a complete answer with a thumbnail, one with a CDATA link and no
  // thumbnail, and an error answer without any image link. All three are well formed before they
  // are mutated.
  const std::vector<std::string> answers = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>\n"
      "<image_link>http://img1.tavlora.test/i/abcdefghij/a.png</image_link>\n"
      "<ad_link>http://www.tavlora.test/image.php?id=abcdefghij</ad_link>\n"
      "<done_page>http://www.tavlora.test/done.php?id=abcdefghij</done_page>\n"
      "<thumb_exists>yes</thumb_exists>\n"
      "<thumb_link>http://img1.tavlora.test/t/abcdefghij/a.png</thumb_link>\n</links>\n",
      "<links><image_link><![CDATA[http://h/x/y/z.gif]]></image_link><thumb_exists>no"
      "</thumb_exists></links>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<links>\n<thumb_exists>no</thumb_exists>\n"
      "<error>the file is not an image</error>\n</links>\n",
  };
  // These pieces can unbalance the elements, open sections that are not closed, name an undeclared
  // entity or a character that XML forbids, or announce an encoding that the bytes do not have.
  const std::vector<std::string> pieces = {"<image_link>",
                                           "</image_link>",
                                           "<thumb_exists>yes</thumb_exists>",
                                           "<![CDATA[",
                                           "]]>",
                                           "&amp;",
                                           "&#0;",
                                           "&#x10FFFF;",
                                           "&bogus;",
                                           "<!DOCTYPE links [<!ENTITY e \"x\">]>",
                                           "<?xml ",
                                           "encoding=\"UTF-16\"",
                                           "\xEF\xBB\xBF",
                                           "\xFF\xFE",
                                           "</links>",
                                           "<links>",
                                           "<a:b xmlns:a=\"u\">",
                                           "\x00",
                                           "<!--",
                                           "-->"};
  RandomText random(Seed("ReadUploadAnswer"));
  size_t read = 0;
  RunInputs<std::string>(
      "ReadUploadAnswer", kInputs,
      [&] { return random.Mutate(answers[random.Between(0, answers.size() - 1)], pieces); },
      [&](const std::string& aAnswer) -> std::string {
        CImageInfo info;
        // The record is filled first, so a refused answer that had already written or cleared
        // something would be noticed.
        info.SetImageLink(L"before/the/answer");
        info.adLink = L"untouched";
        ComPtr<nsIInputStream> stream = Stream(aAnswer);
        if (!stream) return "no stream";
        if (!ReadUploadAnswer(info, stream.Get())) {
          // An optional without a value differs from any text, so a link that was cleared counts
          // as changed too.
          if (info.imageLink != std::wstring(L"before/the/answer") ||
              info.adLink != std::wstring(L"untouched"))
            return "a refused answer changed the record: " + Shown(aAnswer);
          return {};
        }
        ++read;
        // A second record makes the short link afresh from the link that was read. Two absent
        // values compare equal, so an answer without an image link must not keep an earlier short
        // link.
        CImageInfo again;
        again.imageLink = info.imageLink;
        again.MakeShortLink();
        if (again.shortLink != info.shortLink) return "short link not made: " + Shown(aAnswer);
        return {};
      });
  std::printf("badinput ReadUploadAnswer: answers read %u of %u\n", static_cast<unsigned>(read),
              static_cast<unsigned>(kInputs));
  // Guards against an empty success: if nearly all mutated answers were refused, the checks for
  // accepted ones would hardly run. More than 5000 of the 100000 have to be read.
  EXPECT_GT(read, kInputs / 20) << "the mutations should leave some answers readable";
}

TEST(BadInputTest, QueueRecordsRoundTripAndCutOrRandomOnesAreSafe) {
  RandomText random(Seed("DecodeQueueRecord"));
  const std::string kPrintable = "abcxyzABC019 :/.\\%&=?-_#[]\"'<>";
  const std::vector<std::string> pieces = {"file:///C:\\a.png", "http://h/i.png", "320x240",
                                           "resample", "tag one, tag two"};
  size_t decodedRandom = 0;
  RunInputs<QueueRecord>(
      "DecodeQueueRecord", kInputs,
      [&] {
        QueueRecord record;
        record.item = random.Narrow(kPrintable, pieces, 40);
        record.tags = random.Narrow(kPrintable, pieces, 40);
        record.isPublic = random.OneIn(2);
        record.resizeOn = random.OneIn(2);
        // A resize text is drawn only when resizing is on, and its limit of 130 lies just above
        // the 127 bytes that a record keeps.
        record.resizeSpec = record.resizeOn ? random.Narrow("0123456789xX", {"resample"}, 130) : "";
        record.removeSizeBar = random.OneIn(2);
        return record;
      },
      [&](const QueueRecord& aRecord) -> std::string {
        const std::vector<std::uint8_t> bytes = EncodeQueueRecord(aRecord);
        // Whole: read back as written (a resize text keeps 127 bytes).
        const std::optional<QueueRecord> back = DecodeQueueRecord(bytes);
        if (!back) return "a whole record is not read: " + Shown(aRecord.item);
        // A resize text beyond 127 bytes comes back cut, not refused; for a shorter one substr
        // changes nothing. The other fields must return exactly as written.
        if (back->item != aRecord.item || back->tags != aRecord.tags ||
            back->isPublic != aRecord.isPublic || back->resizeOn != aRecord.resizeOn ||
            back->resizeSpec != aRecord.resizeSpec.substr(0, 127) ||
            back->removeSizeBar != aRecord.removeSizeBar)
          return "read back otherwise: " + Shown(aRecord.item);
        // Cut anywhere: the last switch is gone, so the record is never taken.
        const size_t cut = random.Between(0, bytes.size() - 1);
        if (DecodeQueueRecord(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut)))
          return "a record cut at " + std::to_string(cut) + " is taken: " + Shown(aRecord.item);
        // Random bytes, or the record with bytes changed: read or refused,
        // and a resize text never beyond its 127 bytes.
        std::string mutated = random.OneIn(2) ? std::string(bytes.begin(), bytes.end())
                                              : random.Narrow(kPrintable, {}, 64);
        // The explicit lengths keep the zero bytes in the pieces, since a std::string made from
        // the bare literal would end at the first one.
        mutated = random.Mutate(mutated, {std::string("\xFF\xFF\xFF\x7F", 4),
                                          std::string("\0\0\0\0", 4), std::string("\x01", 1)});
        const std::optional<QueueRecord> odd =
            DecodeQueueRecord(std::vector<std::uint8_t>(mutated.begin(), mutated.end()));
        // Either outcome is allowed here. If a record is read, its item and tags cannot be longer
        // than the bytes they came from, which a length taken from changed bytes without a check
        // would break.
        if (odd) {
          ++decodedRandom;
          if (odd->resizeSpec.size() > 127) return "a resize text beyond 127 bytes";
          if (odd->item.size() > mutated.size() || odd->tags.size() > mutated.size())
            return "texts longer than the file";
        }
        return {};
      });
  // The number of records read is printed for information and has no required minimum.
  std::printf("badinput DecodeQueueRecord: changed or random records read %u of %u\n",
              static_cast<unsigned>(decodedRandom), static_cast<unsigned>(kInputs));
}

TEST(BadInputTest, QueueFilesCutShortRandomOrHugeAreReadSafely) {
  RandomText random(Seed("ReadQueueFile"));
  TempFolder folder;
  const std::string path = std::string(folder.path().begin(), folder.path().end()) + "\\tag1.tmp";
  QueueRecord whole;
  whole.item = "file:///C:\\pictures\\a.png";
  whole.tags = "one two";
  const std::vector<std::uint8_t> wholeBytes = EncodeQueueRecord(whole);
  // The count is 2000 and not kInputs, because each input is written to disk and read back.
  RunInputs<std::string>(
      "ReadQueueFile", 2000,
      [&] {
        // The inputs are the whole record, the record cut short, bytes from a set of four values,
        // or a run of one byte. About one such run in twenty has 1048577 bytes, one more than the
        // largest file that may be read.
        switch (random.Between(0, 3)) {
          case 0:
            return std::string(wholeBytes.begin(), wholeBytes.end());
          case 1:
            return std::string(wholeBytes.begin(),
                               wholeBytes.begin() + random.Between(0, wholeBytes.size() - 1));
          case 2:
            return random.Narrow(std::string("\x00\x01\x02\xFF", 4), {}, 80);
          default:
            return std::string(random.OneIn(20) ? (1u << 20) + 1 : random.Between(0, 300), '\x7F');
        }
      },
      [&](const std::string& aBytes) -> std::string {
        // All inputs use the same path, and CREATE_ALWAYS empties what the previous one left.
        win::ScopedHandle file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        // An empty input skips WriteFile and leaves an empty file, which is a case of its own and
        // not an error.
        if (!file.IsValid() ||
            (!aBytes.empty() && !WriteFile(file.Get(), aBytes.data(),
                                           static_cast<DWORD>(aBytes.size()), &written, nullptr)))
          return "cannot write the file";
        // The handle does not share the file, so it has to be closed before ReadQueueFile can open
        // it.
        file.Reset();
        const std::optional<std::vector<std::uint8_t>> read = ReadQueueFile(path, 1);
        // A file above 1 MiB has to be refused. Up to that size its bytes must come back in full,
        // whether or not they form a record, and an empty file gives an empty vector instead of no
        // value.
        if (aBytes.size() > (1u << 20)) return read ? "a huge file is read" : std::string();
        if (!read || read->size() != aBytes.size()) return "the file is not read whole";
        const std::optional<QueueRecord> record = DecodeQueueRecord(*read);
        const std::string wholeText(wholeBytes.begin(), wholeBytes.end());
        if (aBytes == wholeText &&
            !(record && record->item == whole.item && record->tags == whole.tags))
          return "the whole file is not taken";
        // Whether an input is a cut record is judged by its content, not by the branch that made
        // it, since an empty run of one byte is also the start of the whole record.
        if (aBytes.size() < wholeText.size() && wholeText.compare(0, aBytes.size(), aBytes) == 0 &&
            record)
          return "a file cut at " + std::to_string(aBytes.size()) + " is taken";
        return {};
      });
}

}  // namespace
