// Generated bad input, seeded and printed, through the text utilities, the
// resize choice, the short link, the paste text, the MIME table and the
// answer reader: none may crash or hang, and each keeps what it promises.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "commands/TextUtils.h"
#include "formats/ImageInfo.h"
#include "formats/LinkFormat.h"
#include "formats/MimeTypes.h"
#include "formats/UploadAnswer.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIStringInputStream.h"
#include "tests/fuzz/BadInputRun.h"
#include "tests/fuzz/RandomText.h"
#include "tests/support/TestHost.h"
#include "uploader/FileUploadStrategy.h"
#include "uploader/QueueFile.h"
#include "win/ScopedHandle.h"

namespace {

constexpr size_t kInputs = 100000;
// Each queue-file input writes and reads a file through Wine, about half a
// millisecond: 20,000 keep that run near ten seconds. Its time follows the
// machine's load more than any other run's, so its bound is wider.
constexpr size_t kFileInputs = 20000;
constexpr RunBounds kFileRunBounds = {std::chrono::milliseconds(2000),
                                      std::chrono::milliseconds(60000)};

// The letters g and G are the first past the hex digits, so near misses such as "%4G" can arise
// beside real escapes. The last bytes add values above 0x7F and a tab.
const std::string kTextAlphabet = "%%%0123456789abcdefABCDEFxX $-_@~!(){}^#&+=[]./\\:gG\xE9\xFF\t";
// Whole escapes beside broken ones: "%2" ends too soon and "%zz" has no hex digits, while "%-1",
// "%+f" and "% a" hold a sign or blank that a strtol-like reader would accept as part of a number.
const std::vector<std::string> kTextPieces = {"%",        "%2",      "%25", "%41", "%00",
                                              "%zz",      " %4",     "%-1", "%+f", "% a",
                                              "file:///", "http://", "%%41"};

TEST(BadInputTest, PercentDecodeNeverLengthensAndEnds) {
  BadInputRun run("PercentDecode");
  RandomText random(run.seed());
  run.Inputs<std::string>(
      kInputs, [&] { return random.Narrow(kTextAlphabet, kTextPieces, 48); },
      [](const std::string& aText) -> std::string {
        const std::string decoded = PercentDecode(aText);
        // An escape spends three bytes on one, so decoding can shorten a text or keep its length,
        // but a longer result means bytes came from nowhere.
        if (decoded.size() > aText.size())
          return "longer: " + Shown(aText) + " -> " + Shown(decoded);
        // Without a percent sign there is nothing to decode, so "a+b" has to come back as "a+b",
        // not with a blank for the plus.
        if (aText.find('%') == std::string::npos && decoded != aText)
          return "changed without an escape: " + Shown(aText);
        return {};
      });
}

TEST(BadInputTest, MakeSafeFileNameKeepsTheLengthAndLeavesNoUnsafeCharacter) {
  // Static, so the check below can use it without a capture. Each of these characters is also in
  // kTextAlphabet, so the inputs can reach them all.
  static const std::string kUnsafe = "$%-_@~!(){}^#&+=[]";
  BadInputRun run("MakeSafeFileName");
  RandomText random(run.seed());
  run.Inputs<std::string>(
      kInputs, [&] { return random.Narrow(kTextAlphabet, kTextPieces, 48); },
      [](const std::string& aText) -> std::string {
        const std::string safe = MakeSafeFileName(aText);
        // Equal lengths are settled first, because the loop then uses one index for both texts.
        if (safe.size() != aText.size()) return "length changed: " + Shown(aText);
        for (size_t i = 0; i < safe.size(); ++i) {
          // The replacement is byte for byte: "a-b%.png" must become "a_b_.png". An underscore is
          // in the set and maps to itself; dots, colons and both slashes are not in it and must
          // come through unchanged.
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
  // The count is tested first, so an empty text is refused before back() is called on it.
  // "320x240" and "x240" pass, while "1600", "320x" and "1x2x3" do not.
  return letters == 1 && aSpec.back() != 'x' && aSpec.back() != 'X';
}

// Starts the host for each test and quits it afterwards. When the assertion in SetUp fails, gtest
// skips the test body but still calls TearDown, so Quit also runs after a failed Start.
class StrategyInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NS_OK, mHost.Start(false)); }
  void TearDown() override { mHost.Quit(); }
  TestHost mHost;
};

TEST_F(StrategyInputTest, SetResizeSpecGivesALabelOrResample) {
  // One strategy takes all the inputs in turn, so a label left over from the choice before would
  // show up as a mismatch.
  CFileUploadStrategy strategy(nullptr);
  BadInputRun run("SetResizeSpec");
  RandomText random(run.seed());
  const std::vector<std::string> pieces = {
      " (", "x", "X",    "320x240",  " (for websites)",
      "(",  "0", "1600", "resample", "Optimize without resizing"};
  run.Inputs<std::string>(
      kInputs,
      [&] { return random.Narrow("0123456789xX (abc)", pieces, random.OneIn(50) ? 300 : 24); },
      [&](const std::string& aChoice) -> std::string {
        strategy.SetResizeSpec(aChoice);
        const std::string& label = strategy.resizeSpec();
        // "resample" is accepted for any choice; the checks that follow concern size labels alone.
        if (label == "resample") return {};
        if (!IsSizeLabel(label))
          return "not a size label: " + Shown(label) + " from " + Shown(aChoice);
        if (label.size() > 127) return "longer than 127: " + Shown(aChoice);
        // Without " (" find gives npos, which min turns into 127, so the expected label is the
        // whole choice up to that limit. For "320x240 (for websites)" find gives 7 and the label
        // must be "320x240".
        const std::string before = aChoice.substr(0, std::min<size_t>(aChoice.find(" ("), 127));
        // The prefix comparison and the equal sizes together demand the same text; the first alone
        // would let a shortened label pass.
        if (before.compare(0, label.size(), label) != 0 || label.size() != before.size())
          return "not the text before \" (\": " + Shown(aChoice);
        return {};
      });
}

const std::wstring kLinkAlphabet =
    L"http://h/a.png?=&%\"'<>[] \t\n:;JjSsAaVv()1234567890\u00E9\u4E00";
// Script schemes in plain, mixed-case, indented and tab-split spelling, the placeholder names, and
// bits of HTML and forum code that could close the place a link is put in.
const std::vector<std::wstring> kLinkPieces = {
    L"http://",      L"https://", L"javascript:", L"JavaScript:", L" javascript:", L"java\tscript:",
    L"vbscript:",    L"data:",    L"%img%",       L"%ad_link%",   L"%select%",     L"%link%",
    L"%short_link%", L"%thumb%",  L"&#58;",       L"&quot;",      L"\"",           L"\"><script>",
    L"[/URL]",       L"[IMG]",    L"]",           L"%41",         L"//",           L"/"};

TEST(BadInputTest, MakeShortLinkIsASuffixOfTheLink) {
  BadInputRun run("MakeShortLink");
  RandomText random(run.seed());
  run.Inputs<std::wstring>(
      kInputs, [&] { return random.Wide(kLinkAlphabet, kLinkPieces, 40); },
      [](const std::wstring& aLink) -> std::string {
        CImageInfo info;
        // Passed as a zero-terminated text, which loses nothing here because neither the alphabet
        // nor the pieces hold a zero character.
        info.SetImageLink(aLink.c_str());
        const size_t slashes = static_cast<size_t>(std::count(aLink.begin(), aLink.end(), L'/'));
        // Three slashes are enough to require a short link; with fewer, having none is a right
        // answer.
        if (!info.shortLink) return slashes >= 3 ? "no short link: " + Shown(aLink) : std::string();
        const std::wstring& shortLink = *info.shortLink;
        // The size test comes first because the subtraction is unsigned and would wrap for a short
        // link longer than the link.
        if (shortLink.size() > aLink.size() ||
            aLink.compare(aLink.size() - shortLink.size(), shortLink.size(), shortLink) != 0)
          return "not a suffix: " + Shown(aLink);
        if (std::count(shortLink.begin(), shortLink.end(), L'/') != 2)
          return "not after the third slash from the end: " + Shown(aLink);
        return {};
      });
}

// Whether a link value of the paste text would run script in a browser:
// its scheme, read without surrounding blanks and inner tabs and breaks.
bool RunsScript(const std::wstring& aValue) {
  // Blanks and control characters are dropped only while probe is empty, tabs and line breaks
  // everywhere. So " java\tScript:" becomes "javascript:" and matches, while "java script:" keeps
  // its inner blank and does not. rfind with position 0 tests the start of the text alone.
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
  // Starts with one field, so n separators always give n + 1 fields and empty ones are kept. The
  // fixed field numbers used on the HTML template depend on that.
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
  BadInputRun run("FormatLink");
  RandomText random(run.seed());
  struct Links {
    CImageInfo info;
    int style;
  };
  auto shown = [](const CImageInfo::Text& aText) { return aText ? Shown(*aText) : "(none)"; };
  auto text = [&]() -> CImageInfo::Text {
    // One link in eight is missing altogether, so records with gaps are formatted as well as full
    // ones.
    if (random.OneIn(8)) return std::nullopt;
    return random.Wide(kLinkAlphabet, kLinkPieces, 30);
  };
  run.Inputs<Links>(
      kInputs,
      [&] {
        Links links;
        links.info.imageLink = text();
        links.info.adLink = text();
        links.info.thumbLink = text();
        // Made after the image link is set, since the short link is derived from it.
        links.info.MakeShortLink();
        links.style = static_cast<int>(random.Between(0, 2));
        return links;
      },
      [&](const Links& aLinks) {
        return "style " + std::to_string(aLinks.style) + ", image " + shown(aLinks.info.imageLink) +
               ", ad " + shown(aLinks.info.adLink) + ", thumb " + shown(aLinks.info.thumbLink);
      },
      [](const Links& aLinks) -> std::string {
        // Style 0 is HTML, 1 the upper-case forum code and 2 the lower-case one.
        const bool html = aLinks.style == 0, upper = aLinks.style == 1;
        const std::wstring paste = FormatLink(aLinks.info, true, html, upper);
        std::vector<std::wstring> values;
        if (html) {
          // <a href="V" target="_blank"><img src="V" border="0" alt=".." title=".." /></a>
          const std::vector<std::wstring> fields = Split(paste, L'"');
          // The template has six quoted attributes, so twelve quotes and thirteen fields, and
          // three tags. A quote or angle bracket let through raw from a link changes one of these
          // counts. With the counts right, field 1 is the href value and field 5 the src value.
          if (fields.size() != 13 || std::count(paste.begin(), paste.end(), L'<') != 3 ||
              std::count(paste.begin(), paste.end(), L'>') != 3)
            return "the template broke: " + Shown(paste);
          values = {fields[1], fields[5]};
        } else {
          // Upper-case code has four tags and lower-case three, so a raw bracket from a link shows
          // in the counts. After the split, "URL=V]" is cut at "=" and gives V up to the bracket.
          // In "IMG]V" the cut is the bracket itself, so the length wraps to npos and substr takes
          // all of V. Closing tags give empty values, which pass the script check.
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
        // The links themselves may contain "%img%", so this also fails when a link's own text
        // brings the placeholder into the result.
        if (paste.find(L"%img%") != std::wstring::npos)
          return "a placeholder left: " + Shown(paste);
        return {};
      });
}

TEST(BadInputTest, GetMimeTypeForFileAnswersOnlyForTheTableExtensions) {
  // The test's own list of what the table should know. Static, so the check can use it without a
  // capture.
  static const char* const kExtensions[] = {"jpg", "jpeg", "jpe",  "png", "gif",
                                            "bmp", "tif",  "tiff", "swf"};
  BadInputRun run("GetMimeTypeForFile");
  RandomText random(run.seed());
  std::vector<std::string> pieces = {".", "..", "\\", "/", ".JPG", ".Tiff", ".jpeg ", ". png"};
  for (const char* extension : kExtensions) pieces.push_back(std::string(".") + extension);
  run.Inputs<std::string>(
      kInputs,
      [&] { return random.Narrow("abcdefgijmnpstwJPGT.\\/ \xE9", pieces, 20); },
      [](const std::string& aName) -> std::string {
        const char* type = GetMimeTypeForFile(aName);
        // Only the last dot counts: "a.png.gif" is judged by "gif", and "a.jpg/b" by "jpg/b",
        // which is not listed.
        const size_t dot = aName.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : aName.substr(dot + 1);
        // Only A to Z are lowered, whatever the locale, so "JPG" matches "jpg" and byte 0xE9 stays
        // as it is.
        for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const bool listed =
            dot != std::string::npos &&
            std::find_if(std::begin(kExtensions), std::end(kExtensions),
                         [&](const char* e) { return extension == e; }) != std::end(kExtensions);
        // Checked both ways: a listed extension must have a type, and anything else, such as "jpeg
        // " with its trailing blank, must give null. Which type is given is not compared.
        if (listed != (type != nullptr)) return "wrong answer for " + Shown(aName);
        return {};
      });
}

class AnswerInputTest : public StrategyInputTest {
 protected:
  // Wraps the bytes in a string stream made through the component manager, so it needs the host
  // that the base fixture starts. The length is passed along, so zero bytes inside an answer do
  // not end it. Null when the stream cannot be created.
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
  // The seeds of the mutations: a full answer, one with its link in CDATA and no ad link, and one
  // that carries an error instead of links.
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
  // Spliced-in markup that upsets a parser in different ways: stray or repeated tags, open CDATA
  // and comments, character references at the edges, an undefined entity, a DOCTYPE with its own
  // entity, and byte order marks or encodings at odds with the bytes.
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
  BadInputRun run("ReadUploadAnswer");
  RandomText random(run.seed());
  size_t given = 0, read = 0;
  run.Inputs<std::string>(
      kInputs,
      [&] { return random.Mutate(answers[random.Between(0, answers.size() - 1)], pieces); },
      [&](const std::string& aAnswer) -> std::string {
        ++given;
        CImageInfo info;
        // Both fields get marks that no answer holds, so a reader that fills the record before it
        // refuses the answer is caught.
        info.SetImageLink(L"before/the/answer");
        info.adLink = L"untouched";
        ComPtr<nsIInputStream> stream = Stream(aAnswer);
        if (!stream) return "no stream";
        if (!ReadUploadAnswer(info, stream.Get())) {
          if (info.imageLink != std::wstring(L"before/the/answer") ||
              info.adLink != std::wstring(L"untouched"))
            return "a refused answer changed the record: " + Shown(aAnswer);
          return {};
        }
        ++read;
        CImageInfo again;
        // The short link is worked out afresh from the image link that was read. A reader that set
        // the link but kept the short link of the earlier one would differ here.
        again.imageLink = info.imageLink;
        again.MakeShortLink();
        if (again.shortLink != info.shortLink) return "short link not made: " + Shown(aAnswer);
        return {};
      });
  std::printf("badinput ReadUploadAnswer: answers read %zu of %zu\n", read, given);
  // With all 100,000 inputs given, more than 5,000 must be readable; otherwise the checks after a
  // successful read would hardly run.
  EXPECT_GT(read, given / 20) << "the mutations should leave some answers readable";
}

// A record, where to cut it, and bytes of another or changed record.
struct QueueCase {
  QueueRecord record;
  size_t cut = 0;
  std::string odd;
};

std::string ShownRecord(const QueueRecord& aRecord) {
  return "item " + Shown(aRecord.item) + ", tags " + Shown(aRecord.tags) + ", public " +
         std::to_string(aRecord.isPublic) + ", resize " +
         (aRecord.resizeOn ? Shown(aRecord.resizeSpec) : "off") + ", rembar " +
         std::to_string(aRecord.removeSizeBar);
}

// Whether a record read from cut or changed bytes gives the item and tags
// of the whole one or nothing: a cut text is never taken.
bool WholeTextsOrNone(const std::optional<QueueRecord>& aRead, const QueueRecord& aWhole) {
  // Nothing read passes, and so does a record with both texts whole. Flags and resize text are
  // left out, so a cut that costs only those is accepted.
  return !aRead || (aRead->item == aWhole.item && aRead->tags == aWhole.tags);
}

TEST(BadInputTest, QueueRecordsRoundTripAndCutOrRandomOnesAreSafe) {
  BadInputRun run("DecodeQueueRecord");
  RandomText random(run.seed());
  const std::string kPrintable = "abcxyzABC019 :/.\\%&=?-_#[]\"'<>";
  const std::vector<std::string> pieces = {"file:///C:\\a.png", "http://h/i.png", "320x240",
                                           "resample", "tag one, tag two"};
  size_t changed = 0, decodedOdd = 0;
  run.Inputs<QueueCase>(
      kInputs,
      [&] {
        QueueCase input;
        QueueRecord& record = input.record;
        record.item = random.Narrow(kPrintable, pieces, 40);
        record.tags = random.Narrow(kPrintable, pieces, 40);
        record.isPublic = random.OneIn(2);
        record.resizeOn = random.OneIn(2);
        // Up to 130 characters, so that some texts pass the 127 that a record keeps. It is empty
        // when resizing is off, which must also read back as empty.
        record.resizeSpec = record.resizeOn ? random.Narrow("0123456789xX", {"resample"}, 130) : "";
        record.removeSizeBar = random.OneIn(2);
        const std::vector<std::uint8_t> bytes = EncodeQueueRecord(record);
        // At most one less than the length, so a cut always loses at least one byte. This relies
        // on even an empty record encoding to at least one byte, or the subtraction would wrap.
        input.cut = random.Between(0, bytes.size() - 1);
        // Half start from a real record, so that some still decode after the change; the rest
        // start from random text.
        input.odd = random.OneIn(2) ? std::string(bytes.begin(), bytes.end())
                                    : random.Narrow(kPrintable, {}, 64);
        // The lengths are given because a text built from "\0\0\0\0" without one would end at its
        // first zero and be empty.
        input.odd = random.Mutate(input.odd, {std::string("\xFF\xFF\xFF\x7F", 4),
                                              std::string("\0\0\0\0", 4), std::string("\x01", 1)});
        return input;
      },
      [](const QueueCase& aCase) {
        return ShownRecord(aCase.record) + "; cut at " + std::to_string(aCase.cut) + "; odd bytes " +
               Shown(aCase.odd);
      },
      [&](const QueueCase& aCase) -> std::string {
        ++changed;
        const QueueRecord& record = aCase.record;
        // Encoded again rather than carried in the case. The cut was drawn from the length of the
        // same encoding, so begin() + cut stays inside only while equal records encode to equal
        // lengths.
        const std::vector<std::uint8_t> bytes = EncodeQueueRecord(record);
        // Whole: read back as written (a resize text keeps 127 bytes).
        const std::optional<QueueRecord> back = DecodeQueueRecord(bytes);
        if (!back) return "a whole record is not read: " + ShownRecord(record);
        // Every field has to survive the round trip; only the resize text may shrink, so one of
        // 130 characters comes back as its first 127.
        if (back->item != record.item || back->tags != record.tags ||
            back->isPublic != record.isPublic || back->resizeOn != record.resizeOn ||
            back->resizeSpec != record.resizeSpec.substr(0, 127) ||
            back->removeSizeBar != record.removeSizeBar)
          return "read back otherwise: " + ShownRecord(record);
        // Cut anywhere: refused, or taken with its whole item and tags.
        if (!WholeTextsOrNone(DecodeQueueRecord(std::vector<std::uint8_t>(
                                  bytes.begin(), bytes.begin() + aCase.cut)),
                              record))
          return "a record cut at " + std::to_string(aCase.cut) + " is taken with a cut text: " +
                 ShownRecord(record);
        // Random bytes, or the record with bytes changed: read or refused,
        // and a resize text never beyond its 127 bytes.
        const std::optional<QueueRecord> odd =
            DecodeQueueRecord(std::vector<std::uint8_t>(aCase.odd.begin(), aCase.odd.end()));
        if (odd) {
          ++decodedOdd;
          if (odd->resizeSpec.size() > 127) return "a resize text beyond 127 bytes";
          // A text cannot hold more bytes than it was read from, so a damaged length that is
          // believed without looking at the data shows here.
          if (odd->item.size() > aCase.odd.size() || odd->tags.size() > aCase.odd.size())
            return "texts longer than the file";
        }
        return {};
      });
  std::printf("badinput DecodeQueueRecord: changed or random records read %zu of %zu\n",
              decodedOdd, changed);
  // Both ways are taken: the checks of a read record run, and so do refusals.
  EXPECT_GT(decodedOdd, changed / 100);
  EXPECT_LT(decodedOdd, changed - changed / 100);
}

TEST(BadInputTest, QueueFilesCutShortRandomOrHugeAreReadSafely) {
  BadInputRun run("ReadQueueFile", kFileRunBounds);
  RandomText random(run.seed());
  TempFolder folder;
  const std::string path = std::string(folder.path().begin(), folder.path().end()) + "\\tag1.tmp";
  QueueRecord whole;
  whole.item = "file:///C:\\pictures\\a.png";
  whole.tags = "one two";
  const std::vector<std::uint8_t> wholeBytes = EncodeQueueRecord(whole);
  run.Inputs<std::string>(
      kFileInputs,
      [&] {
        // Four kinds of content: the whole record, a strict cut of it, random bytes, and a run of
        // one byte value. Only the last can pass the size limit.
        switch (random.Between(0, 3)) {
          case 0:
            return std::string(wholeBytes.begin(), wholeBytes.end());
          case 1:
            return std::string(wholeBytes.begin(),
                               wholeBytes.begin() + random.Between(0, wholeBytes.size() - 1));
          case 2:
            // The length 4 is needed because the alphabet begins with a zero byte.
            return random.Narrow(std::string("\x00\x01\x02\xFF", 4), {}, 80);
          default:
            // One in twenty of this kind is 1,048,577 bytes, a single byte over the 1 MiB that the
            // check allows; the others have 0 to 300.
            return std::string(random.OneIn(20) ? (1u << 20) + 1 : random.Between(0, 300), '\x7F');
        }
      },
      [&](const std::string& aBytes) -> std::string {
        // CREATE_ALWAYS empties the file of the input before, so no old tail is left behind a
        // shorter one.
        win::ScopedHandle file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (!file.IsValid() ||
            (!aBytes.empty() && !WriteFile(file.Get(), aBytes.data(),
                                           static_cast<DWORD>(aBytes.size()), &written, nullptr)))
          return "cannot write the file";
        // The handle was opened without sharing, so it must be closed before ReadQueueFile can
        // open the same path.
        file.Reset();
        const std::optional<std::vector<std::uint8_t>> read = ReadQueueFile(path, 1);
        if (aBytes.size() > (1u << 20)) return read ? "a huge file is read" : std::string();
        // Up to 1 MiB the file must be read in full. An empty file counts too: it has to give an
        // empty vector, not a missing one.
        if (!read || read->size() != aBytes.size()) return "the file is not read whole";
        const std::optional<QueueRecord> record = DecodeQueueRecord(*read);
        const std::string wholeText(wholeBytes.begin(), wholeBytes.end());
        if (aBytes == wholeText &&
            !(record && record->item == whole.item && record->tags == whole.tags))
          return "the whole file is not taken";
        // Any shorter start of the record counts as a cut, whichever kind made it, the empty file
        // included.
        if (aBytes.size() < wholeText.size() && wholeText.compare(0, aBytes.size(), aBytes) == 0 &&
            !WholeTextsOrNone(record, whole))
          return "a file cut at " + std::to_string(aBytes.size()) + " is taken with a cut text";
        return {};
      });
}

}  // namespace
