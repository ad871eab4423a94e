// The items and options of a strategy, read back from the forms it builds:
// resize choices, tags, the public flag, the size bar and the field order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "formats/MultipartForm.h"
#include "shell/ToolbarSettings.h"
#include "tests/strategy/StrategyHarness.h"
#include "tests/support/TestHost.h"
#include "uploader/PostToBlogStrategy.h"
#include "uploader/QueueStrategy.h"
#include "uploader/SlideShowStrategy.h"
#include "uploader/UploadStrategyFactory.h"

namespace {

// The file strategy with its current index within reach, so that one item's
// form can be built without posting it.
class CProbeStrategy : public CFileUploadStrategy {
 public:
  using CFileUploadStrategy::CFileUploadStrategy;
  // Writes the inherited index directly and checks no range. PartsOf calls it just before
  // FillForm, once Init has set the items, so the caller must keep the index below the number of
  // files it gave.
  void SetCurrent(int aIndex) { mCurrentIndex = aIndex; }
};

class StrategyOptionsTest : public ::testing::Test {
 protected:
  // The registry is cleared before the host starts, so preferences left by an earlier test cannot
  // set the starting resize or public flag. If the host fails to start, ASSERT leaves SetUp at
  // once and TearDown still runs, with mUploader null.
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start(false));
    mUploader = std::make_unique<CTestUploader>();
    for (const wchar_t* name : {L"a.png", L"b.png", L"c.png"})
      mFiles.push_back(MakeTestFile(mFolder.File(name), 100));
  }
  void TearDown() override {
    mUploader.reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // Call it before the strategy under test is made: the tests expect a preference to show right
  // after construction.
  static void SetIntPref(const char* aName, PRInt32 aValue) {
    CToolbarSettings().writeIntPref(aName, aValue);
  }
  static void SetBoolPref(const char* aName, bool aValue) {
    CToolbarSettings().writeBoolPref(aName, aValue);
  }

  // Gives the paths of the first aCount files as a list. There is no bounds check, so aCount may
  // be 3 at most, the number SetUp makes.
  win::ScopedVariant Files(size_t aCount) const {
    std::vector<std::wstring> paths;
    for (size_t i = 0; i < aCount; ++i) paths.push_back(AnsiToWideForTest(mFiles[i]));
    return TextList(paths);
  }
  // Widens char by char without a code page, which gives the right text for ASCII paths.
  static std::wstring AnsiToWideForTest(const std::string& aText) {
    return std::wstring(aText.begin(), aText.end());
  }

  // Init with aCount files and the given options; the parts of item aIndex.
  std::vector<std::pair<std::string, std::string>> PartsOf(CProbeStrategy& aStrategy, int aIndex) {
    // Init is up to the caller; here only the index is set. The form is new on each call, so the
    // fields of two items cannot mix.
    CMultipartForm form;
    aStrategy.SetCurrent(aIndex);
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function that returns void.
    EXPECT_EQ(0u, aStrategy.FillForm(form));
    return ParseParts(form);
  }
  // The first part of that name wins. "(none)" tells an absent field from one sent with an empty
  // value.
  static std::string Field(const std::vector<std::pair<std::string, std::string>>& aParts,
                           const std::string& aName) {
    for (const auto& part : aParts)
      if (part.first == aName) return part.second;
    return "(none)";
  }
  static std::string Names(const std::vector<std::pair<std::string, std::string>>& aParts) {
    std::string names;
    for (const auto& part : aParts) names += (names.empty() ? "" : ",") + part.first;
    return names;
  }

  // Members are destroyed in reverse order, so the host, declared first, goes last.
  TestHost mHost;
  TempFolder mFolder;
  std::vector<std::string> mFiles;
  // Made once the host runs: its poster takes the host's managers.
  std::unique_ptr<CTestUploader> mUploader;
};

TEST_F(StrategyOptionsTest, ResizeSpecKeepsTheSizeBeforeItsNote) {
  // Cut to 127 characters, 130 digits plus "x5" lose their x and become "resample". The second
  // text has 154 characters: the cut leaves "100x" and 123 digits, which still count as a size.
  const std::string longDigits(130, '1');
  const std::string longSize = "100x" + std::string(150, '2');
  // The cases fix the rule: digits are required after the x but not before it, the x may be a
  // capital, a second x or a blank before the x spoils the size, and a note after the size is
  // dropped. What is no size becomes "resample".
  struct Case {
    std::string choice;
    std::string resizeText;
  } cases[] = {
      {"640x480 (for message boards)", "640x480"},
      {"Optimize without resizing", "resample"},
      {"640x", "resample"},
      {"x480", "x480"},
      {"320X240", "320X240"},
      {"", "resample"},
      {"12x34x56", "resample"},
      {"640 x 480", "resample"},
      {"100x75 (avatar) (old)", "100x75"},
      // Longer texts are cut to 127 characters before the rule applies.
      {longDigits + "x5", "resample"},
      {longSize, longSize.substr(0, 127)},
  };
  // One strategy takes all choices in turn, starting from a size longer than the first case's, so
  // a rest of the former text would show: "640x480" has 7 characters and replaces the 9 of
  // "1600x1200".
  CProbeStrategy strategy(mUploader->owner());
  strategy.SetResizeSpec("1600x1200 (21-inch monitor)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    strategy.SetResizeSpec(c.choice);
    EXPECT_EQ(c.resizeText, strategy.resizeSpec());
    EXPECT_LE(strategy.resizeSpec().size(), 127u);
  }
  strategy.SetResizeSpec("1600x1200 (21-inch monitor)");
  strategy.SetResizeSpec("320x240 (for websites and email)");
  EXPECT_EQ("320x240", strategy.resizeSpec());
}

TEST_F(StrategyOptionsTest, ResizeVariantDecidesOptimageAndOptsize) {
  // With resizing already on, "(none)" below proves that the argument switched it off; with the
  // preference off it would prove nothing.
  SetIntPref(TAVLORA_PREF_RESIZE, 2);  // on by preference: "150x112"
  struct Case {
    const char* name;
    win::ScopedVariant resize;
    std::string optimage;
    std::string optsize;
  };
  // A zero-length BSTR and a null BSTR part ways here: the first is a text without a size and asks
  // for "resample", the second turns resizing off, as do an empty VARIANT and a number.
  Case cases[] = {
      {"label", Text(L"640x480 (for message boards)"), "1", "640x480"},
      {"no size", Text(L"Optimize without resizing"), "1", "resample"},
      {"width only", Text(L"640x"), "1", "resample"},
      {"height only", Text(L"x480"), "1", "x480"},
      {"zero-length BSTR", Text(L""), "1", "resample"},
      {"null BSTR", NullBstr(), "(none)", "(none)"},
      {"empty VARIANT", Empty(), "(none)", "(none)"},
      {"not a text", Int(4), "(none)", "(none)"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeStrategy strategy(mUploader->owner());
    ASSERT_EQ(0u, strategy.Init(Files(1).Get(), c.resize.Get(), VARIANT_TRUE, Empty().Get()));
    const auto parts = PartsOf(strategy, 0);
    EXPECT_EQ(c.optimage, Field(parts, "optimage"));
    EXPECT_EQ(c.optsize, Field(parts, "optsize"));
  }
}

TEST_F(StrategyOptionsTest, PreferencesGiveTheStartingResizeAndPublicFlag) {
  // An empty optional leaves the preference unwritten. That case must stay first, because the
  // registry is not cleared between rounds and a later one would read the value of the round
  // before.
  struct Case {
    std::optional<PRInt32> resize;
    bool on;
    std::string resizeText;
  } cases[] = {
      {std::nullopt, false, ""}, {0, false, ""},         {1, true, "100x75"},
      {4, true, "640x480"},      {9, true, "resample"},  {10, false, ""},
      {-1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resize ? std::to_string(*c.resize) : "unset");
    if (c.resize) SetIntPref(TAVLORA_PREF_RESIZE, *c.resize);
    CProbeStrategy strategy(mUploader->owner());
    EXPECT_EQ(c.on, strategy.IsResizeOn());
    // With resizing off only the flag is checked, so the empty resizeText of those rows is not
    // compared with anything.
    if (c.on) {
      EXPECT_EQ(c.resizeText, strategy.resizeSpec());
    }
  }
  // Must come before the write below: it checks the public flag while its preference is still
  // unset.
  CProbeStrategy byDefault(mUploader->owner());
  EXPECT_TRUE(byDefault.isPublic());
  SetBoolPref(TAVLORA_PREF_PUBLIC_STATUS, false);
  CProbeStrategy notPublic(mUploader->owner());
  EXPECT_FALSE(notPublic.isPublic());
}

TEST_F(StrategyOptionsTest, PublicIsYesOnlyForMinusOne) {
  // The public preference stays unset and so starts as true, which means that each "no" comes from
  // the value given to Init.
  struct Case {
    VARIANT_BOOL value;
    const char* sent;
  } cases[] = {{VARIANT_TRUE, "yes"}, {1, "no"}, {0, "no"}, {2, "no"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CProbeStrategy strategy(mUploader->owner());
    ASSERT_EQ(0u, strategy.Init(Files(1).Get(), Empty().Get(), c.value, Empty().Get()));
    EXPECT_EQ(c.sent, Field(PartsOf(strategy, 0), "public"));
  }
}

TEST_F(StrategyOptionsTest, TagsAsOneTextOrAsAList) {
  struct Case {
    const char* name;
    win::ScopedVariant tags;
    std::vector<std::string> perItem;  // "(none)": no tags field
  };
  // A single text goes to every item, a list goes by position. Items past the end of the list get
  // no tags field, surplus texts are ignored, and an empty text drops the field instead of sending
  // it empty.
  Case cases[] = {
      {"one text", Text(L"cats dogs"), {"cats dogs", "cats dogs", "cats dogs"}},
      {"shorter list", TextList({L"one", L"two"}), {"one", "two", "(none)"}},
      {"longer list", TextList({L"1", L"2", L"3", L"4"}), {"1", "2", "3"}},
      {"list with an empty text", TextList({L"", L"two", L"three"}), {"(none)", "two", "three"}},
      {"empty text", Text(L""), {"(none)", "(none)", "(none)"}},
      {"null text", NullBstr(), {"(none)", "(none)", "(none)"}},
      {"empty VARIANT", Empty(), {"(none)", "(none)", "(none)"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeStrategy strategy(mUploader->owner());
    ASSERT_EQ(0u, strategy.Init(Files(3).Get(), Empty().Get(), VARIANT_TRUE, c.tags.Get()));
    // All three forms come from one Init; only the index changes between them.
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.perItem[static_cast<size_t>(i)], Field(PartsOf(strategy, i), "tags"));
    }
  }
}

TEST_F(StrategyOptionsTest, FieldsComeInTheirFixedOrder) {
  // Turns on the last of the optional fields, so that the full order can be seen at once.
  SetBoolPref(TAVLORA_PREF_SIZE_ON_THUMB, true);
  CProbeStrategy strategy(mUploader->owner());
  ASSERT_EQ(0u, strategy.Init(Files(1).Get(), Text(L"800x600 (15-inch monitor)").Get(),
                              VARIANT_TRUE, Text(L"sea").Get()));
  auto parts = PartsOf(strategy, 0);
  EXPECT_EQ("toolbar,public,xml,tags,optimage,optsize,rembar,fileupload", Names(parts));
  EXPECT_EQ("FFTavloraToolbar-1.0.0.20", Field(parts, "toolbar"));
  EXPECT_EQ("yes", Field(parts, "xml"));
  EXPECT_EQ("800x600", Field(parts, "optsize"));
  EXPECT_EQ("1", Field(parts, "rembar"));
  // The file part is read back as bare name and byte count, here the 100 bytes written in SetUp.
  EXPECT_EQ("<file a.png 100>", Field(parts, "fileupload"));

  CProbeStrategy plain(mUploader->owner());
  // The size bar preference is still on from above, so the missing rembar shows that the option
  // overrides it. The public field stays in the form even when its value is "no".
  ASSERT_EQ(0u, plain.SetOption(L"remove_size_bar", Bool(false).Get()));
  ASSERT_EQ(0u, plain.Init(Files(1).Get(), Empty().Get(), 0, Empty().Get()));
  EXPECT_EQ("toolbar,public,xml,fileupload", Names(PartsOf(plain, 0)));
}

TEST_F(StrategyOptionsTest, RemoveSizeBarOption) {
  struct Case {
    const char* name;
    bool preference;
    win::ScopedVariant value;
    nsresult result;
    bool rembar;
  };
  // A VT_BOOL sets the flag and an empty value keeps the preference. Int(-1) equals VARIANT_TRUE
  // as a number but has the wrong type, so it fails and leaves the flag as it was.
  Case cases[] = {
      {"on", false, Bool(true), 0, true},
      {"off over the preference", true, Bool(false), 0, false},
      {"empty keeps the preference on", true, Empty(), 0, true},
      {"empty keeps the preference off", false, Empty(), 0, false},
      {"not a VT_BOOL", true, Int(-1), NS_ERROR_FAILURE, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoolPref(TAVLORA_PREF_SIZE_ON_THUMB, c.preference);
    CProbeStrategy strategy(mUploader->owner());
    EXPECT_EQ(c.result, strategy.SetOption(L"remove_size_bar", c.value.Get()));
    // An unknown name is accepted with 0. It is set before the last check to show that it leaves
    // the size bar flag alone.
    EXPECT_EQ(0u, strategy.SetOption(L"effect", Int(3).Get()));  // not an option of this strategy
    EXPECT_EQ(c.rembar, strategy.removeSizeBar());
  }
}

TEST_F(StrategyOptionsTest, ItemsMustBeTexts) {
  CProbeStrategy single(mUploader->owner());
  // A lone text becomes a list of one item. The test creates no file at this path, and SetItems
  // takes it all the same.
  EXPECT_EQ(0u, single.SetItems(Text(L"C:\\x\\one.png").Get()));
  EXPECT_EQ(std::vector<std::string>{"C:\\x\\one.png"}, single.items());

  CProbeStrategy withNull(mUploader->owner());
  win::ScopedVariant list = TextList({L"", L""});
  // The base form: the file check would refuse the empty paths.
  EXPECT_EQ(0u, withNull.CUploadStrategy::SetItems(list.Get()));
  EXPECT_EQ((std::vector<std::string>{"", ""}), withNull.items());

  // VT_BOOL is 11 and VT_BSTR is 8, and 11 & 8 gives 8, so a bit test would take a boolean for a
  // text; the whole type has to be compared.
  std::vector<win::ScopedVariant> wrongTypes;
  wrongTypes.push_back(Int(7));
  wrongTypes.push_back(Bool(true));  // VT_BOOL shares the bit 8 with VT_BSTR
  wrongTypes.push_back(Empty());
  for (const win::ScopedVariant& wrong : wrongTypes) {
    SCOPED_TRACE(V_VT(&wrong.Get()));
    CProbeStrategy strategy(mUploader->owner());
    EXPECT_EQ(NS_ERROR_ILLEGAL_VALUE, strategy.SetItems(wrong.Get()));
    // Init passes on the error of SetItems, and neither call leaves an item behind.
    EXPECT_EQ(NS_ERROR_ILLEGAL_VALUE,
              strategy.Init(wrong.Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
    EXPECT_TRUE(strategy.items().empty());
  }
  // The strategy holds one item, so 1 is the first index past the end. GetItem throws on a bad
  // index, while GetItemTags answers it with an empty text.
  EXPECT_THROW(single.GetItem(1), std::invalid_argument);
  EXPECT_THROW(single.GetItem(-1), std::invalid_argument);
  EXPECT_EQ("", single.GetItemTags(-1));
  EXPECT_EQ("", single.GetItemTags(5));
}

TEST_F(StrategyOptionsTest, RunWithNoItemsPostsNothing) {
  CFileUploadStrategy& strategy = mUploader->MakeFileStrategy();
  // An empty list is no error: Start returns 0 and the run has finished by then, so there is
  // nothing to wait for.
  ASSERT_EQ(0u, mUploader->Start(TextList({}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  EXPECT_EQ(1, mUploader->finished);
  // Stepping on without items fails and reports the end once more, which takes the count from 1 to
  // 2.
  EXPECT_EQ(NS_ERROR_FAILURE, strategy.AdvanceToNextItem());
  EXPECT_EQ(2, mUploader->finished);
  EXPECT_EQ(0, mUploader->requestsEnded);
  EXPECT_TRUE(mUploader->taskLog.empty()) << mUploader->taskLog.size();
  EXPECT_EQ(0, strategy.OnAllItemsDone());
}

TEST_F(StrategyOptionsTest, FactoryMakesTheStrategyOfEachRunMethod) {
  struct Case {
    std::unique_ptr<CUploadStrategy> (*create)(CUploadOwner*);
    const std::type_info& type;
  } cases[] = {
      {CreateFileUploadStrategy, typeid(CFileUploadStrategy)},
      {CreateTransloadStrategy, typeid(CTransloadStrategy)},
      {CreateSlideShowStrategy, typeid(CSlideShowStrategy)},
      {CreatePostToBlogStrategy, typeid(CPostToBlogStrategy)},
      {CreateQueueStrategy, typeid(CQueueStrategy)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.name());
    std::unique_ptr<CUploadStrategy> made = c.create(mUploader->owner());
    ASSERT_NE(nullptr, made);
    // typeid of the dereferenced pointer gives the dynamic type and must match exactly; a
    // dynamic_cast would let a derived strategy pass.
    EXPECT_TRUE(typeid(*made) == c.type);
  }
}

// A task that fails at everything.
class CThrowingTask final : public CPostUploadTask {
 public:
  // Two methods throw standard exceptions and two throw plain ints, so a pair that caught only
  // std::exception would let some through.
  void AddItem(const CImageInfo&) override { throw std::runtime_error("AddItem"); }
  void SetResults(const std::vector<CImageInfo>&) override { throw std::bad_alloc(); }
  void OpenPage(const wchar_t*) override { throw 1; }
  void OpenPageWithForm(const wchar_t*, CFormSource&) override { throw 2; }
};

class CNoFields final : public CFormSource {
 public:
  bool AddFields(CMultipartForm&) override { return true; }
};

TEST_F(StrategyOptionsTest, TaskPairForwardsInOrderAndSwallowsFailures) {
  // Both recording tasks write to this one log, and their prefixes "1:" and "2:" show that each
  // call reaches the first task before the second.
  std::vector<std::wstring> log;
  CImageInfo item;
  item.name = L"n.png";
  CNoFields form;
  struct Case {
    const char* name;
    std::unique_ptr<CPostUploadTask> first, second;
    std::vector<std::wstring> expected;
  };
  // The unique_ptr members make Case movable but not copyable, so the cases are pushed one by one;
  // an initializer list would have to copy them.
  std::vector<Case> cases;
  cases.push_back({"both", std::make_unique<CRecordingTask>(&log, L"1:"),
                   std::make_unique<CRecordingTask>(&log, L"2:"),
                   {L"1:AddItem n.png", L"2:AddItem n.png", L"1:SetResults 0", L"2:SetResults 0",
                    L"1:OpenPage u", L"2:OpenPage u", L"1:OpenPageWithForm f", L"2:OpenPageWithForm f"}});
  cases.push_back({"first throws", std::make_unique<CThrowingTask>(),
                   std::make_unique<CRecordingTask>(&log, L"2:"),
                   {L"2:AddItem n.png", L"2:SetResults 0", L"2:OpenPage u", L"2:OpenPageWithForm f"}});
  cases.push_back({"second missing", std::make_unique<CRecordingTask>(&log, L"1:"), nullptr,
                   {L"1:AddItem n.png", L"1:SetResults 0", L"1:OpenPage u", L"1:OpenPageWithForm f"}});
  cases.push_back({"first missing", nullptr, std::make_unique<CRecordingTask>(&log, L"2:"),
                   {L"2:AddItem n.png", L"2:SetResults 0", L"2:OpenPage u", L"2:OpenPageWithForm f"}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared in place, because the tasks keep a pointer to this vector.
    log.clear();
    CPostUploadTaskPair pair(std::move(c.first), std::move(c.second));
    EXPECT_NO_THROW({
      pair.AddItem(item);
      pair.SetResults({});
      pair.OpenPage(L"u");
      pair.OpenPageWithForm(L"f", form);
    });
    EXPECT_EQ(c.expected, log);
  }

  CProbeStrategy strategy(mUploader->owner());
  // postTask gives a do-nothing task rather than null, both at the start and after
  // SetPostTask(nullptr).
  EXPECT_NE(nullptr, dynamic_cast<CNullPostUploadTask*>(strategy.postTask()));
  strategy.SetPostTask(std::make_unique<CRecordingTask>(&log));
  EXPECT_NE(nullptr, dynamic_cast<CRecordingTask*>(strategy.postTask()));
  strategy.SetPostTask(nullptr);
  EXPECT_NE(nullptr, dynamic_cast<CNullPostUploadTask*>(strategy.postTask()));
}

}  // namespace
