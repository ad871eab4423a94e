// A lasting store: a restarted service answers every URL as before; a
// journal cut short or damaged loads with its whole records; a store of
// files without an index starts; one service per store folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store_journal.h"
#include "test_support.h"

namespace tavlora::test {
namespace {

namespace fs = std::filesystem;

using StoreTest = ServiceTest;

std::string ShortLinkOf(const std::string& link) {
  std::string cut = link.substr(0, link.rfind('/'));
  cut = cut.substr(0, cut.rfind('/'));
  return link.substr(cut.rfind('/') + 1);
}

std::string CodeOf(const std::string& link) {
  std::string cut = link.substr(0, link.rfind('/'));
  return cut.substr(cut.rfind('/') + 1);
}

// Replaces the whole file, in binary so that no byte is translated. The stream closes on return,
// so a service started afterwards reads the full contents.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What a request answered, for comparing before and after a restart.
struct Answer {
  int status = 0;
  std::string type;
  std::string body;
  bool operator==(const Answer& other) const {
    return status == other.status && type == other.type && body == other.body;
  }
};

// Lets a failed comparison print an Answer; the body is cut to 300 bytes because it can be a whole
// image.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << a.status << " " << a.type << " (" << a.body.size() << " bytes) " << a.body.substr(0, 300);
}

// Adds uploads that return their link, and requests kept as data so that the same list can be sent
// before and after a restart.
class RestartTest : public StoreTest {
 protected:
  // Posts one file and returns its image_link, or an empty string when the reply has none. The
  // status check is an EXPECT because a gtest ASSERT can stand only in a function returning void.
  std::string UploadLink(const std::string& name, const std::string& bytes, const std::string& headers = "",
                         const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    ModuleForm form;
    form.AddField("xml", "yes");
    for (const auto& [field, value] : fields) form.AddField(field, value);
    form.AddFile("fileupload", name, "image/png", bytes);
    RawResponse r = Post("http://tavlora.test/", form, headers);
    EXPECT_EQ(r.status, 200) << r.body;
    // Holds the reply of the latest upload only, so a test that wants its thumb_link must read it
    // before uploading again.
    last_answer_ = r.body;
    return XmlText(r.body, "image_link").value_or("");
  }

  // A request by its method ("GET" or a form posted) and URL.
  struct Probe {
    std::string url;
    std::string headers;
    std::optional<ModuleForm> form;
  };

  // A probe without a form is sent as a GET. Only status, content type and body are kept, so other
  // headers may differ between two equal answers.
  Answer Ask(const Probe& probe) {
    RawResponse r = probe.form ? Post(probe.url, *probe.form, probe.headers) : Get(probe.url, probe.headers);
    return {r.status, r.Header("content-type"), r.body};
  }

  std::string last_answer_;
};

TEST_F(RestartTest, EveryUrlAnswersTheSameAfterARestart) {
  const std::string as_alice = "Cookie: vazizive_session=alice\r\n";
  ASSERT_EQ(Get("http://reg.tavlora.test/v_images.php?login=alice").status, 200);
  const std::string photo = MakeImage(300, 200, "png");
  // The name has spaces and the tags hold a comma, an ampersand and a percent sign, characters
  // that must come through both the links and the index unchanged.
  const std::string photo_link = UploadLink("Ferien am Meer.png", photo, as_alice,
                                            {{"tags", "sea, sun & 100%"}, {"optimage", "1"}, {"optsize", "640x480"},
                                             {"public", "no"}, {"rembar", "1"}});
  const std::string thumb_link = XmlText(last_answer_, "thumb_link").value_or("");
  ASSERT_FALSE(thumb_link.empty()) << last_answer_;
  const std::string bmp = MakeBmp(20, 10, "\x10\x20\x30");
  // Non-ASCII bytes, a space and a # in the name: the link is later requested just as the service
  // gave it, and a bare # would end the path.
  const std::string bmp_link = UploadLink("\xc3\xa9t\xc3\xa9 #1.bmp", bmp);
  const std::string second_of_alice = UploadLink("later.bmp", MakeBmp(8, 8, "\x44"), as_alice);
  ModuleForm transload;
  // The service is given one of its own links to fetch, so the copy becomes a further image with
  // its own link, stored under alice's cookie.
  transload.AddField("xml", "yes").AddField("url", second_of_alice).AddField("tags", "copy");
  RawResponse fetched = Post("http://www.tavlora.test/transload.php", transload, as_alice);
  const std::string fetched_link = XmlText(fetched.body, "image_link").value_or("");
  ASSERT_FALSE(fetched_link.empty()) << fetched.body;

  // A slideshow made and filled, and one only made: its key must still
  // fill it after the restart.
  ModuleForm create;
  create.AddField("xml", "yes");
  RawResponse made = Post("http://www.tavlora.test/slideshow/index.php", create);
  const std::string show = XmlText(made.body, "id").value_or("");
  const std::string key = XmlText(made.body, "auth_key").value_or("");
  RawResponse made_later = Post("http://www.tavlora.test/slideshow/index.php", create);
  const std::string later_show = XmlText(made_later.body, "id").value_or("");
  const std::string later_key = XmlText(made_later.body, "auth_key").value_or("");
  ASSERT_FALSE(show.empty() || key.empty() || later_show.empty() || later_key.empty());
  // The same import is posted with differing id and key. Its third url names an image this test
  // never stored, and the import is still expected to answer 200.
  auto import_form = [&](const std::string& id, const std::string& auth_key) {
    ModuleForm form;
    form.AddField("url[]", ShortLinkOf(bmp_link)).AddField("url[]", ShortLinkOf(photo_link));
    form.AddField("url[]", "i/zzzzzzzzzz/gone.jpg").AddField("public", "no").AddField("optsize", "800x600");
    form.AddField("fadein", "trans 2").AddField("background", "#00FF00");
    form.AddField("id", id).AddField("auth_key", auth_key).AddField("create", "yes");
    return form;
  };
  auto server_of = [](const std::string& id) { return "http://" + id.substr(0, id.find('/')) + ".tavlora.test"; };
  ASSERT_EQ(Post(server_of(show) + "/slideshow/import.php", import_form(show, key)).status, 200);

  ModuleForm pictures;
  for (const auto& link : {fetched_link, photo_link, bmp_link}) pictures.AddField("id[]", ShortLinkOf(link));
  std::vector<Probe> probes;
  // Four probes per link, so the photo's start at 0, the thumbnail's at 4 and the bmp's at 8. With
  // the five after the loop there are 25, the view of later_show being the last, at 24.
  for (const auto& link : {photo_link, thumb_link, bmp_link, second_of_alice, fetched_link}) {
    probes.push_back({link, "", std::nullopt});
    probes.push_back({"http://www.tavlora.test/image.php?id=" + CodeOf(link), "", std::nullopt});
    probes.push_back({"http://www.tavlora.test/done.php?id=" + CodeOf(link), "", std::nullopt});
    probes.push_back({"http://blog.tavlora.test/blogpost/postblog.php?id=" + ShortLinkOf(link), "", std::nullopt});
  }
  probes.push_back({"http://tavlora.test/toolbar/pictures.php", "", pictures});
  probes.push_back({"http://reg.tavlora.test/v_images.php", as_alice, std::nullopt});
  probes.push_back({"http://reg.tavlora.test/v_images.php", "Cookie: vazizive_session=bob\r\n", std::nullopt});
  probes.push_back({server_of(show) + "/slideshow/view.php?id=" + show, "", std::nullopt});
  probes.push_back({server_of(later_show) + "/slideshow/view.php?id=" + later_show, "", std::nullopt});
  std::vector<Answer> before;
  for (const auto& probe : probes) before.push_back(Ask(probe));
  // Probes 0 and 8 are the direct links of the photo and the bmp, which must return the uploaded
  // bytes. This ties the comparison to real content, since two equal error pages would also match
  // each other.
  EXPECT_EQ(before[0].body, photo);
  EXPECT_EQ(before[8].body, bmp);

  Restart();
  for (std::size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(Ask(probes[i]), before[i]) << probes[i].url;
  const Answer list = Ask({"http://reg.tavlora.test/v_images.php", as_alice, std::nullopt});
  // Alice's list must keep the order in which her images were stored. The bmp was uploaded without
  // her cookie and must stay out of it.
  EXPECT_LT(list.body.find(photo_link), list.body.find(second_of_alice));
  EXPECT_LT(list.body.find(second_of_alice), list.body.find(fetched_link));
  EXPECT_EQ(list.body.find(bmp_link), std::string::npos);

  // The keys work as before, and only they; the index keeps no key.
  EXPECT_EQ(Post(server_of(later_show) + "/slideshow/import.php", import_form(later_show, key)).status, 403);
  // Sent after the refused try with the other show's key, so a refusal must leave the right key
  // working.
  EXPECT_EQ(Post(server_of(later_show) + "/slideshow/import.php", import_form(later_show, later_key)).status, 200);
  const std::string index = ReadFile(settings_.store_dir + "/" + StoreJournal::kFileName);
  EXPECT_EQ(index.find(key), std::string::npos);
  EXPECT_EQ(index.find(later_key), std::string::npos);
  // Three posts carried an auth_key: the import before the restart, the refused one and the
  // accepted one after it. Each must be logged with the key masked, and the log must still hold
  // the line from before the restart.
  std::size_t hidden = 0;
  for (const auto& line : LogLines()) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_EQ(line.find(later_key), std::string::npos) << line;
    if (line.find(" field:auth_key=(hidden) ") != std::string::npos) ++hidden;
  }
  EXPECT_EQ(hidden, 3u);

  // What the restarted service stores lasts as well, and new codes and
  // shows do not take the old ones' places.
  const std::string after = UploadLink("after.bmp", MakeBmp(5, 5, "\x55"), as_alice);
  RawResponse made_after = Post("http://www.tavlora.test/slideshow/index.php", create);
  const std::string after_show = XmlText(made_after.body, "id").value_or("");
  // The import above filled this show after the first answers were taken, so its view is taken
  // anew for the comparison after the second restart.
  const Answer later_view = Ask({server_of(later_show) + "/slideshow/view.php?id=" + later_show, "", std::nullopt});
  ASSERT_EQ(later_view.status, 200);
  Restart();
  EXPECT_EQ(Get(after).status, 200);
  EXPECT_EQ(Ask({server_of(later_show) + "/slideshow/view.php?id=" + later_show, "", std::nullopt}), later_view);
  EXPECT_NE(Ask({"http://reg.tavlora.test/v_images.php", as_alice, std::nullopt}).body.find(after),
            std::string::npos);
  EXPECT_NE(after_show, show);
  EXPECT_NE(after_show, later_show);
  // The bound leaves out the last probe, the view of later_show, which has changed since and was
  // compared with later_view. The v_images lists are skipped because alice's now holds one more
  // image.
  for (std::size_t i = 0; i + 1 < probes.size(); ++i) {
    if (probes[i].url.find("v_images") == std::string::npos) {
      EXPECT_EQ(Ask(probes[i]), before[i]) << probes[i].url;
    }
  }
  // Five images are the photo, the bmp, alice's second, the fetched copy and the one stored after
  // the restart; thumbnails are not counted. The three shows are show, later_show and after_show.
  EXPECT_NE(state().store_note.find("5 image(s) and 3 slideshow(s) restored"), std::string::npos)
      << state().store_note;
}

// One image is stored before the reset and one after it. A reset that cleared only memory would
// let the restart bring the first back from disk, so its link must answer 404 and its file must be
// gone, while the second is served.
TEST_F(RestartTest, ResetOfAllStateLastsToo) {
  const std::string gone = UploadLink("gone.bmp", MakeBmp(4, 4, "\x01"));
  ModuleForm reset;
  reset.AddField("state", "all");
  ASSERT_EQ(Post("http://127.0.0.1/_control/reset", reset).status, 200);
  const std::string kept = UploadLink("kept.bmp", MakeBmp(4, 4, "\x02"));
  Restart();
  EXPECT_EQ(Get(gone).status, 404);
  EXPECT_EQ(Get(kept).status, 200);
  EXPECT_FALSE(fs::exists(settings_.store_dir + "/" + CodeOf(gone) + ".image"));
}

// The journal's lines: every byte of a value comes back; a damaged line is
// no record.
TEST(StoreJournalTest, LinesKeepEveryByteAndRefuseDamage) {
  JournalRecord record{"image", {}};
  // The values hold a space, a line feed, a percent sign followed by digits, an equals sign and a
  // semicolon, which could be taken for the line's own syntax. An empty value and a repeated name
  // must survive too.
  record.Add("name", "a b\nc%41=d;\xc3\xa9").Add("empty", "").Add("slide", "one").Add("slide", "two");
  const std::string line = FormatJournalLine(record);
  // Records in the index are told apart by line feeds, so one inside a value must be written in
  // another form.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  auto back = ParseJournalLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, "image");
  EXPECT_EQ(back->fields, record.fields);
  EXPECT_EQ(back->GetAll("slide"), (std::vector<std::string>{"one", "two"}));
  // Damage is tried at the first byte, the tenth, the middle and the last, so no part of the line
  // may go unchecked by the parser.
  for (std::size_t at : {std::size_t{0}, std::size_t{9}, line.size() / 2, line.size() - 1}) {
    std::string damaged = line;
    // Writes x, or y where an x already stands, so that the byte is sure to change.
    damaged[at] = damaged[at] == 'x' ? 'y' : 'x';
    EXPECT_FALSE(ParseJournalLine(damaged)) << at;
  }
  EXPECT_FALSE(ParseJournalLine(line.substr(0, line.size() - 1)));
  EXPECT_FALSE(ParseJournalLine(""));
}

TEST_F(RestartTest, IndexCutShortOrDamagedLoadsItsWholeRecords) {
  std::vector<std::string> links;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) links.push_back(UploadLink(name, MakeBmp(6, 6, name)));
  // The index is copied and rewritten only while no service runs, so nothing is appended between
  // reading and replacing it.
  StopService();
  const std::string index_path = settings_.store_dir + "/" + StoreJournal::kFileName;
  const std::string index = ReadFile(index_path);
  // Line ends: the header, then one record per image.
  std::vector<std::size_t> ends;
  // Each entry is the offset just past a line feed: ends[0] is the header's length, and record n
  // spans ends[n-1] up to ends[n].
  for (std::size_t at = index.find('\n'); at != std::string::npos; at = index.find('\n', at + 1)) ends.push_back(at + 1);
  ASSERT_EQ(ends.size(), 4u);

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t images;  // how many of the uploads load
  };
  std::string flipped = index;
  // Flips one bit halfway through the second record, leaving the length as it was. With ends of
  // 20, 120, 220 and 320 the byte changed is 170, inside the record that runs from 120 to 219.
  flipped[(ends[1] + ends[2]) / 2] ^= 0x01;
  // Loading ends at the first bad record: with the second damaged, the third is dropped although
  // it is whole, so one image loads and not two. A record lacking only its line feed counts as
  // cut.
  const std::vector<Case> cases = {
      {"empty index", "", 0},
      {"header cut short", index.substr(0, ends[0] - 3), 0},
      {"header only", index.substr(0, ends[0]), 0},
      {"second record cut in the middle", index.substr(0, (ends[1] + ends[2]) / 2), 1},
      {"second record without its line end", index.substr(0, ends[2] - 1), 1},
      {"last record cut one byte short", index.substr(0, index.size() - 1), 2},
      {"a byte of the second record damaged", flipped, 1},
      {"garbage after the whole records", index + "\x01\x02garbage", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own bytes, without the records added by the case before. The image
    // files of dropped records must stay in the store, or the later cases could not serve them
    // again.
    WriteFile(index_path, c.bytes);
    StartService();
    ASSERT_TRUE(service_);
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(Get(links[i]).status, i < c.images ? 200 : 404) << i;
    // Appends after the dropped end load at the next start.
    const std::string added = UploadLink("added.bmp", MakeBmp(3, 3, c.what));
    // Loading stops at a bad record, so had the damaged end stayed in the file, the record
    // appended behind it would be lost at this start.
    Restart();
    EXPECT_EQ(Get(added).status, 200);
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(Get(links[i]).status, i < c.images ? 200 : 404) << i;
    StopService();
  }
  // The index itself ends with a whole record again.
  const std::string now = ReadFile(index_path);
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.back(), '\n');
}

TEST_F(RestartTest, StoreOfFilesWithoutAnIndexStartsEmptyAndKeepsTheFiles) {
  // A store as services without an index left it: image and thumbnail
  // files named by their codes, and a file half written.
  const std::string old_link = UploadLink("old.png", MakeImage(200, 100, "png"));
  const std::string old_bmp = UploadLink("old.bmp", MakeBmp(7, 7, "\x07"));
  StopService();
  const std::string store = settings_.store_dir;
  fs::remove(store + "/" + StoreJournal::kFileName);
  // Only this file has both a code for its stem and the ending of a half-written image, and only
  // it may be removed at the start. The next two resemble store files in just one of these ways
  // and must stay.
  WriteFile(store + "/abcdefghij.image.part", "cut");
  WriteFile(store + "/download.part", "not the store's");
  WriteFile(store + "/notes.image", "not the store's either");
  std::vector<std::string> old_files;
  for (const auto& entry : fs::directory_iterator(store)) old_files.push_back(entry.path().filename().string());
  // A directory_iterator gives no fixed order; sorting makes failures appear in the same order on
  // each run.
  std::sort(old_files.begin(), old_files.end());

  StartService();
  EXPECT_NE(state().store_note.find("0 image(s) and 0 slideshow(s) restored"), std::string::npos);
  // The two are the images of old.png and old.bmp. Thumbnail files and notes.image do not count.
  EXPECT_NE(state().store_note.find("2 image file(s) are in no index record"), std::string::npos)
      << state().store_note;
  // Files without a record are kept but not served, so the old links answer 404.
  EXPECT_EQ(Get(old_link).status, 404);
  EXPECT_FALSE(fs::exists(store + "/abcdefghij.image.part"));
  const std::string added = UploadLink("new.bmp", MakeBmp(7, 7, "\x08"));
  Restart();
  EXPECT_EQ(Get(added).status, 200);
  EXPECT_EQ(Get(old_bmp).status, 404);
  for (const auto& name : old_files) {
    if (name != "abcdefghij.image.part") {
      EXPECT_TRUE(fs::exists(store + "/" + name)) << name;
    }
  }
}

TEST_F(RestartTest, ImagesWhoseFilesAreGoneAreDroppedTheOthersServed) {
  const std::string kept = UploadLink("kept.png", MakeImage(200, 100, "png"));
  const std::string lost = UploadLink("lost.bmp", MakeBmp(7, 7, "\x09"));
  // The lost image was uploaded last, so the kept reply is its own and gives its thumbnail.
  const std::string thumb = XmlText(last_answer_, "thumb_link").value_or("");
  ASSERT_FALSE(thumb.empty());
  StopService();
  // Only the image's main file is removed. The record is dropped as a whole, so its thumbnail and
  // its page must answer 404 as well.
  fs::remove(settings_.store_dir + "/" + CodeOf(lost) + ".image");
  StartService();
  EXPECT_EQ(Get(kept).status, 200);
  EXPECT_EQ(Get(lost).status, 404);
  EXPECT_EQ(Get(thumb).status, 404);
  EXPECT_EQ(Get("http://www.tavlora.test/image.php?id=" + CodeOf(lost)).status, 404);
  EXPECT_NE(state().store_note.find("1 image(s) of the index have lost their file"), std::string::npos)
      << state().store_note;
}

// The fixture's service already runs on this store when the second one starts with the same
// settings. The upload at the end shows that the refused start left the first one working.
TEST_F(StoreTest, SecondServiceOnTheSameStoreIsRefused) {
  Service second(settings_);
  std::string error;
  EXPECT_FALSE(second.Start(error));
  EXPECT_NE(error.find("in use by another service"), std::string::npos) << error;
  RawResponse r = Upload("still.bmp", MakeBmp(4, 4, "\x03"));
  EXPECT_EQ(r.status, 200);
}

}  // namespace
}  // namespace tavlora::test
