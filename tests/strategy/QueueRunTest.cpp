// Tagged uploads through their queue folder against the stand-in service:
// the file of each item, the processor that runs and then drains what was
// queued meanwhile, leftovers of an earlier run, and files it cannot read.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "idl/nsIFileUploader.h"
#include "tests/strategy/QueueFolderBlock.h"
#include "tests/strategy/StrategyRunFixture.h"
#include "tests/support/DialogDriver.h"
#include "uploader/QueueFile.h"
#include "uploader/QueueSentFiles.h"
#include "uploader/QueueStrategy.h"
#include "uploader/nsFileUploader.h"
#include "win/ScopedHandle.h"

namespace {

// Gives each test an empty queue folder. The folder is real and outlives a run, so a file left
// behind would be picked up by the next processor and change its upload count.
class QueueRunTest : public StrategyRunTest {
 protected:
  void SetUp() override {
    StrategyRunTest::SetUp();
    // A temporary strategy is made just to ask for the folder. The base SetUp has to run first,
    // because the strategy needs mUploader's owner.
    mQueueFolder = CQueueStrategy(mUploader->owner()).queueFolder();
    ClearQueue();
  }
  void TearDown() override {
    // Clearing comes last so that it also removes what is still queued after the base teardown. It
    // needs only the stored folder string, not the uploader.
    StrategyRunTest::TearDown();
    ClearQueue();
  }

  // The queue files, in the order the folder lists them.
  std::vector<std::string> QueueFiles() const {
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    // The pattern fits the names GetTempFileNameA makes from the prefix "tag". It is appended
    // directly, so the folder string must end with a separator.
    const win::ScopedFindHandle search(FindFirstFileA((mQueueFolder + "tag*.tmp").c_str(), &found));
    if (!search.IsValid()) return files;
    // FindFirstFileA has already delivered the first match, so it is stored before FindNextFileA
    // is asked for more.
    do files.push_back(mQueueFolder + found.cFileName);
    while (FindNextFileA(search.Get(), &found));
    return files;
  }
  void ClearQueue() const {
    for (const std::string& file : QueueFiles()) DeleteFileA(file.c_str());
  }
  // A new queue file holding aBytes; its path.
  std::string QueueFile(const std::vector<std::uint8_t>& aBytes) const {
    char name[MAX_PATH] = "";
    // With 0 as the number, Windows picks an unused name and creates the empty file. It is then
    // reopened for writing, and the handle closes on return, before a strategy has to read the
    // file.
    GetTempFileNameA(mQueueFolder.c_str(), "tag", 0, name);
    const win::ScopedHandle file(
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), aBytes.data(), static_cast<DWORD>(aBytes.size()), &written, nullptr);
    return name;
  }
  std::wstring Hosted(const wchar_t* aName) {
    std::wstring link = HostImage(aName);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_FALSE(link.empty());
    return link;
  }

  std::string mQueueFolder;
};

// With no processor running, Start answers 0 and the strategy becomes the processor: it holds the
// queue event, and its item is in a file until the service has answered.
TEST_F(QueueRunTest, ATaggedUploadWithoutProcessorHasItsFileUntilTheAnswer) {
  const std::wstring link = Hosted(L"t.png");
  CQueueStrategy& strategy = mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(
      0u, mUploader->Start(Text(link).Get(), Empty().Get(), VARIANT_TRUE, Text(L"sun sea").Get()));
  EXPECT_TRUE(strategy.holdsQueueEvent());
  const std::vector<std::string> files = QueueFiles();
  ASSERT_EQ(1u, files.size());
  EXPECT_EQ(files, strategy.queueFiles());
  QueueRecord written;
  written.item = Narrow(link);
  written.tags = "sun sea";
  written.isPublic = true;
  written.removeSizeBar = strategy.removeSizeBar();
  const auto bytes = ReadQueueFile(files[0], 1);
  ASSERT_TRUE(bytes);
  // Compares the whole encoded record, so a change to a field or to the file layout is noticed.
  // removeSizeBar is taken from the strategy instead of being fixed here.
  EXPECT_EQ(EncodeQueueRecord(written), *bytes);

  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_TRUE(QueueFiles().empty());
  EXPECT_FALSE(strategy.holdsQueueEvent());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size());
  EXPECT_EQ("sun%20sea", uploads[0].Field("tags"));
  EXPECT_EQ(Narrow(link), uploads[0].Field("url"));
}

// The first upload is the processor. Two more callers, one through the component and one through a
// test uploader, only add files, and the processor sends these after its own item.
TEST_F(QueueRunTest, UploadsDuringARunAreQueuedAndSentByItsDrain) {
  const std::wstring first = Hosted(L"first.png");
  const std::wstring second = Hosted(L"second.png");
  const std::wstring third = Hosted(L"third.png");
  CQueueStrategy& processor = mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(0u,
            mUploader->Start(Text(first).Get(), Empty().Get(), VARIANT_TRUE, Text(L"one").Get()));
  // The first answer is only handled once the messages are dispatched: its
  // request is in flight for the calls below.
  ComPtr<nsIFileUploader> uploader(new nsFileUploader());
  // The component reports a call that only queued as NS_ERROR_FAILURE, although its file has been
  // stored. The test uploader below gets 1 from Start for the same case.
  EXPECT_EQ(NS_ERROR_FAILURE,
            uploader->UploadTaggedFiles(Text(second).Get(), Text(L"two").Get(), Bool(true).Get(),
                                        Empty().Get(), Empty().Get()));
  uploader.Reset();
  CTestUploader queuer;
  CQueueStrategy& queued = queuer.MakeStrategy<CQueueStrategy>();
  EXPECT_EQ(
      1u, queuer.Start(TextList({third}).Get(), Empty().Get(), VARIANT_TRUE, Text(L"three").Get()));
  EXPECT_EQ(nullptr, queuer.progress().GetHwnd()) << "no progress window";
  EXPECT_FALSE(queued.holdsQueueEvent()) << "a strategy that only queued lets the event go";
  // Three, because the first item's file stays until its answer is handled, and no messages have
  // been dispatched yet.
  EXPECT_EQ(3u, QueueFiles().size());

  ASSERT_TRUE(mUploader->WaitUntilFinished());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(3u, uploads.size());
  EXPECT_EQ(Narrow(first), uploads[0].Field("url"));
  EXPECT_EQ("one", uploads[0].Field("tags"));
  // Only the first upload has a fixed place. The other two follow the folder listing, which
  // depends on generated file names, so they are compared as a set.
  std::set<std::string> drained = {uploads[1].Field("url") + " " + uploads[1].Field("tags"),
                                   uploads[2].Field("url") + " " + uploads[2].Field("tags")};
  EXPECT_EQ((std::set<std::string>{Narrow(second) + " two", Narrow(third) + " three"}), drained);
  EXPECT_TRUE(QueueFiles().empty());
  EXPECT_FALSE(processor.holdsQueueEvent());
  // The drain belongs to the same run, so three uploads still end in one finish.
  EXPECT_EQ(1, mUploader->finished);

  // The queue is free again: the next tagged upload is a processor.
  CTestUploader next;
  next.MakeStrategy<CQueueStrategy>();
  EXPECT_EQ(0u, next.Start(Text(first).Get(), Empty().Get(), VARIANT_TRUE, Text(L"four").Get()));
  ASSERT_TRUE(next.WaitUntilFinished());
}

// Files without a running processor stand for an earlier run. An empty Start must send them all,
// using one set of options.
TEST_F(QueueRunTest, LeftoversRunInListingOrderWithTheOptionsOfTheLast) {
  std::vector<std::wstring> links = {Hosted(L"a.png"), Hosted(L"b.png"), Hosted(L"c.png")};
  for (size_t i = 0; i < links.size(); ++i) {
    QueueRecord record;
    record.item = Narrow(links[i]);
    record.tags = std::string(1, static_cast<char>('a' + i));
    QueueFile(EncodeQueueRecord(record));
  }
  // The file listed last is the one whose options count.
  const std::vector<std::string> files = QueueFiles();
  ASSERT_EQ(3u, files.size());
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    // The generated names need not follow the order of creation, so each file is decoded to learn
    // which item is expected at which place.
    std::optional<QueueRecord> record = DecodeQueueRecord(*ReadQueueFile(file, 1));
    ASSERT_TRUE(record);
    expected.push_back(record->item + " " + record->tags);
    // Only the last file gets special options, under its old path. Its item and tags stay, so the
    // expected list remains valid.
    if (file == files.back()) {
      record->isPublic = false;
      record->resizeOn = true;
      record->resizeSpec = "320x240";
      record->removeSizeBar = true;
      ASSERT_TRUE(WriteQueueFile(file, *record));
    }
  }

  mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(0u, mUploader->Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(3u, uploads.size());
  for (size_t i = 0; i < uploads.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], uploads[i].Field("url") + " " + uploads[i].Field("tags"));
    // All three uploads carry the option fields, though two of the records have default options.
    // This shows that the last file's options apply to the whole run.
    EXPECT_EQ("toolbar,public,xml,tags,optimage,optsize,rembar,url", uploads[i].Names());
    EXPECT_EQ("no", uploads[i].Field("public"));
    EXPECT_EQ("320x240", uploads[i].Field("optsize"));
  }
  EXPECT_TRUE(QueueFiles().empty());
}

// Three files are queued and one upload is expected. A file that cannot be used must neither stop
// the run nor be deleted.
TEST_F(QueueRunTest, FilesThatCannotBeReadStayAndTheRestRuns) {
  QueueRecord good;
  good.item = Narrow(Hosted(L"good.png"));
  good.tags = "ok";
  const std::string goodFile = QueueFile(EncodeQueueRecord(good));
  // A correctly encoded record, but with empty tags, which is enough for the run to pass it over.
  QueueRecord untagged = good;
  untagged.tags.clear();
  const std::string untaggedFile = QueueFile(EncodeQueueRecord(untagged));
  const std::string hugeFile =
      QueueFile({0xF0, 0xFF, 0xFF, 0xFF, 'u', 0, 1, 0, 0, 0, 't', 0, 1, 0, 0});

  mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(0u, mUploader->Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size());
  EXPECT_EQ("ok", uploads[0].Field("tags"));
  std::vector<std::string> left = QueueFiles();
  // Both lists are sorted because the generated names give no known order.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {untaggedFile, hugeFile};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, left);

  // Nothing readable is left: an empty call has nothing to run.
  CTestUploader again;
  CQueueStrategy& strategy = again.MakeStrategy<CQueueStrategy>();
  // 1 means that nothing was started. The strategy must also let the event go, otherwise later
  // tagged uploads would find the queue taken.
  EXPECT_EQ(1u, again.Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  EXPECT_FALSE(strategy.holdsQueueEvent());
  EXPECT_EQ(nullptr, again.progress().GetHwnd());
}

// Both files must survive a cancel: the current one because its upload failed, the other because
// it was never sent. One logged upload and two remaining files show this.
TEST_F(QueueRunTest, CancelInTheTransloadBoxKeepsTheCurrentAndTheRemainingFiles) {
  for (const wchar_t* name : {L"x.png", L"y.png"}) {
    QueueRecord record;
    record.item = Narrow(Hosted(name));
    record.tags = "kept";
    QueueFile(EncodeQueueRecord(record));
  }
  ASSERT_TRUE(sService->SetFault("/transload.php", "noimage", 1));
  // Made before Start, so the answer is already waiting when the error box opens while messages
  // are dispatched.
  DialogAnswer box(L"Transload error", L"", IDCANCEL, 10000);
  mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(0u, mUploader->Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_TRUE(box.Wait());
  EXPECT_EQ(1u, Uploads().size());
  EXPECT_EQ(2u, QueueFiles().size());
}

// Items that can only be queued (a processor runs) and find no queue folder
// to write to are not lost silently: the call fails. A processor's own item
// is still sent without its file.
TEST_F(QueueRunTest, AnItemThatCanOnlyBeQueuedAndHasNoFileFails) {
  const std::wstring link = Hosted(L"q.png");
  // A file where the folder was: no queue file can be named in it.
  const QueueFolderBlock block(std::wstring(mQueueFolder.begin(), mQueueFolder.end()));
  ASSERT_TRUE(block.IsBlocked());

  {
    // Another processor runs: the item could only be queued.
    const win::ScopedHandle running(CreateEventA(nullptr, TRUE, FALSE, kTagQueueEventName));
    ASSERT_EQ(ERROR_SUCCESS, GetLastError()) << "no processor may run before the test";
    CTestUploader queuer;
    CQueueStrategy& queued = queuer.MakeStrategy<CQueueStrategy>();
    EXPECT_EQ(NS_ERROR_FAILURE,
              queuer.Start(Text(link).Get(), Empty().Get(), VARIANT_TRUE, Text(L"lost").Get()));
    EXPECT_FALSE(queued.holdsQueueEvent());
    EXPECT_EQ(nullptr, queuer.progress().GetHwnd());
  }

  // No processor runs: this one sends its item all the same.
  mUploader->MakeStrategy<CQueueStrategy>();
  ASSERT_EQ(0u,
            mUploader->Start(Text(link).Get(), Empty().Get(), VARIANT_TRUE, Text(L"sent").Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size());
  EXPECT_EQ("sent", uploads[0].Field("tags"));
}

// A record whose file cannot be deleted after its upload is remembered and
// never sent again, by any later run; written anew it is a new record, and
// the memory of a file that is gone is dropped.
TEST_F(QueueRunTest, ARecordThatCannotBeDeletedIsSentOnceAcrossRuns) {
  QueueRecord record;
  record.item = Narrow(Hosted(L"stays.png"));
  record.tags = "once";
  const std::string file = QueueFile(EncodeQueueRecord(record));
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  struct Writable {
    std::string file;
    ~Writable() { SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL); }
  } writable{file};

  const auto drain = [] {
    CTestUploader owner;
    owner.MakeStrategy<CQueueStrategy>();
    const nsresult started =
        owner.Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get());
    if (started == 0) {
      EXPECT_TRUE(owner.WaitUntilFinished());
    }
    return started;
  };
  EXPECT_EQ(0u, drain());
  EXPECT_EQ(1u, drain()) << "the remembered file is no item";
  EXPECT_EQ(1u, drain());
  ASSERT_EQ(1u, Uploads().size());
  EXPECT_EQ((std::vector<std::string>{file}), QueueFiles()) << "the file stays";
  EXPECT_EQ(1u, LoadSentQueueFiles().count(file));

  // Written again, with other tags: a new record, sent and deleted.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  record.tags = "written again";
  ASSERT_TRUE(WriteQueueFile(file, record));
  EXPECT_EQ(0u, drain());
  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(2u, uploads.size());
  EXPECT_EQ("written%20again", uploads[1].Field("tags"));
  EXPECT_TRUE(QueueFiles().empty());
  EXPECT_TRUE(LoadSentQueueFiles().empty()) << "the memory of a file that is gone";
}

// A record that ends before its last options still has its item and tags:
// it is sent, with the options it holds and the strategy's for the rest,
// and its file deleted. One cut inside its tags stays.
TEST_F(QueueRunTest, ARecordCutAfterItsTagsIsSentWithTheOptionsItHolds) {
  QueueRecord whole;
  whole.item = Narrow(Hosted(L"cut.png"));
  whole.tags = "cut";
  whole.isPublic = false;
  whole.resizeOn = true;
  whole.resizeSpec = "320x240";
  whole.removeSizeBar = true;
  const std::vector<std::uint8_t> bytes = EncodeQueueRecord(whole);
  const size_t afterTags = 4 + 2 * whole.item.size() + 4 + 2 * whole.tags.size();
  const struct {
    const char* name;
    size_t cut;  // bytes taken away at the end
    const char* fields;
    const char* isPublic;
    const char* size;
  } cases[] = {
      {"without its last byte", 1, "toolbar,public,xml,tags,optimage,optsize,url", "no",
       "320x240"},
      {"inside its resize text", 4, "toolbar,public,xml,tags,optimage,optsize,url", "no",
       "320x"},
      {"after its public switch", bytes.size() - afterTags - 1, "toolbar,public,xml,tags,url",
       "no", "(none)"},
      {"right after its tags", bytes.size() - afterTags, "toolbar,public,xml,tags,url", "yes",
       "(none)"},
  };
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        QueueFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - c.cut));
    CTestUploader owner;
    owner.MakeStrategy<CQueueStrategy>();
    ASSERT_EQ(0u, owner.Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
    ASSERT_TRUE(owner.WaitUntilFinished());
    const std::vector<LoggedUpload> uploads = Uploads();
    ASSERT_EQ(++sent, uploads.size());
    EXPECT_EQ(c.fields, uploads.back().Names());
    EXPECT_EQ(whole.item, uploads.back().Field("url"));
    EXPECT_EQ(c.isPublic, uploads.back().Field("public"));
    EXPECT_EQ(c.size, uploads.back().Field("optsize"));
    EXPECT_TRUE(QueueFiles().empty());
  }

  const std::string inTags = QueueFile(
      std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(afterTags) - 1));
  CTestUploader owner;
  owner.MakeStrategy<CQueueStrategy>();
  EXPECT_EQ(1u, owner.Start(Empty().Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  EXPECT_EQ((std::vector<std::string>{inTags}), QueueFiles());
  EXPECT_EQ(sent, Uploads().size());
}

// The reader opens a locked queue file six times, 100 ms apart: the sixth
// attempt comes no sooner than 500 ms after the first. A file held for
// 450 ms (past the fifth attempt, at 400 ms, and before the sixth) is
// loaded; one held for 700 ms (past the sixth, with room for late wake-ups)
// is left out and kept, after a wait that five attempts could not make.
TEST_F(QueueRunTest, ALockedFileIsTriedSixTimesAHundredMillisecondsApart) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto now = [&frequency] {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
  };
  QueueRecord record;
  record.item = "http://pictures.test/held.png";
  record.tags = "held";
  const std::string file = QueueFile(EncodeQueueRecord(record));

  for (const double holdMs : {450.0, 700.0}) {
    SCOPED_TRACE(holdMs);
    // Held without sharing, as a writer holds a new file.
    win::ScopedHandle held(CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
    ASSERT_TRUE(held.IsValid());
    std::atomic<double> start{0};
    double released = 0;
    // Let go on time: it sleeps only until shortly before, then watches the
    // clock, so that a late wake-up cannot move the release.
    std::thread holder([&] {
      while (start.load() == 0) Sleep(1);
      const double until = start.load() + holdMs;
      while (now() < until - 20) Sleep(1);
      while (now() < until) {
      }
      held.Reset();
      released = now() - start.load();
    });
    CTestUploader owner;
    CQueueStrategy& strategy = owner.MakeStrategy<CQueueStrategy>();
    start = now();
    ASSERT_TRUE(strategy.LoadQueue());
    const double took = now() - start.load();
    holder.join();

    if (holdMs < 500) {
      ASSERT_LT(released, 500) << "the holder let go too late to tell";
      EXPECT_EQ((std::vector<std::string>{file}), strategy.queueFiles())
          << "let go after " << released << " ms, read after " << took << " ms";
    } else {
      EXPECT_TRUE(strategy.queueFiles().empty())
          << "let go after " << released << " ms, read after " << took << " ms";
      EXPECT_GE(took, 490) << "five waits of 100 ms come before the last attempt";
    }
    EXPECT_EQ((std::vector<std::string>{file}), QueueFiles()) << "the file stays";
  }
}

}  // namespace
