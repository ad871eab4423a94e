// The script bridge calling a C++ object through a typelib made here: every
// type the toolbar's interfaces use goes in and comes out as the words of
// an x86 __stdcall call; wrong arguments are refused before the call; a
// typelib that does not match the object is caught by what the callee
// takes off the stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/HostObject.h"
#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/ScriptObject.h"
#include "platform/ComPtr.h"
#include "platform/nsMemory.h"
#include "tests/support/TestHost.h"
#include "tests/typelib/TypelibBytes.h"

namespace {

using xpt::ScriptValue;

// The interface the bridge is tried on. The numbers at the line ends are vtable slots, after the
// three of nsISupports; ProbeTypelib lists its methods in the same order, so a method added or
// moved here must be added or moved there too.
class nsIBridgeProbe : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x5a1b2c3d, 0x1234, 0x4abc, {0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78}})
  NS_IMETHOD TakeScalars(PRInt32 aLong, PRUint32 aUnsigned, PRBool aFlag, PRInt16 aShort,
                         PRUint8 aOctet) = 0;                                      // 3
  NS_IMETHOD TakeTexts(const char* aText, const PRUnichar* aWide) = 0;             // 4
  NS_IMETHOD TakeList(const PRUnichar** aItems, PRUint32 aCount, nsISupports* aTarget) = 0;  // 5
  NS_IMETHOD GiveText(char** aResult) = 0;                                         // 6
  NS_IMETHOD GiveWide(PRUnichar** aResult) = 0;                                    // 7
  NS_IMETHOD GiveObject(nsISupports** aResult) = 0;                                // 8
  NS_IMETHOD GetLevel(PRInt32* aLevel) = 0;                                        // 9
  NS_IMETHOD SetLevel(PRInt32 aLevel) = 0;                                         // 10
  NS_IMETHOD GetReady(PRBool* aReady) = 0;                                         // 11
  NS_IMETHOD GiveTwo(PRInt32* aFirst, PRBool* aSecond) = 0;                        // 12
  NS_IMETHOD Fail() = 0;                                                           // 13
  NS_IMETHOD Secret() = 0;                                                         // 14
  NS_IMETHOD TakeTwoLongs(PRInt32 aFirst, PRInt32 aSecond) = 0;                    // 15
  NS_IMETHOD TakeProbe(nsIBridgeProbe* aProbe) = 0;                                // 16
};

// What the probe was given, as it saw it.
struct Seen {
  // Grows with each call of a Take method or of Secret, which lets ExpectRefused tell whether a
  // refused call got through; the other methods leave it alone.
  int calls = 0;
  PRInt32 longValue = 0;
  PRUint32 unsignedValue = 0;
  PRBool flag = PR_FALSE;
  PRInt16 shortValue = 0;
  PRUint8 octet = 0;
  bool nullText = false, nullWide = false;
  std::string text;
  std::wstring wide;
  std::vector<std::wstring> items;
  nsISupports* target = nullptr;
  nsIBridgeProbe* probe = nullptr;
};

class Counted final : public HostObject<nsISupports> {
 public:
  // Release returns the count that is left, so a matched pair reads it without changing it. The
  // caller must hold a reference, or this Release would be the last one.
  PRUint32 count() { AddRef(); return Release(); }
};

class Probe final : public HostObject<nsIBridgeProbe> {
 public:
  Seen seen;
  PRInt32 level = 0;
  ComPtr<Counted> given{new Counted};

  NS_IMETHOD TakeScalars(PRInt32 aLong, PRUint32 aUnsigned, PRBool aFlag, PRInt16 aShort,
                         PRUint8 aOctet) override {
    ++seen.calls;
    seen.longValue = aLong;
    seen.unsignedValue = aUnsigned;
    seen.flag = aFlag;
    seen.shortValue = aShort;
    seen.octet = aOctet;
    return NS_OK;
  }
  NS_IMETHOD TakeTexts(const char* aText, const PRUnichar* aWide) override {
    ++seen.calls;
    seen.nullText = !aText;
    seen.nullWide = !aWide;
    seen.text = aText ? aText : "";
    seen.wide = aWide ? aWide : L"";
    return NS_OK;
  }
  NS_IMETHOD TakeList(const PRUnichar** aItems, PRUint32 aCount, nsISupports* aTarget) override {
    ++seen.calls;
    seen.items.clear();
    // Reads as many items as the count says, with no other bound; the bridge has to refuse a count
    // larger than the list.
    for (PRUint32 i = 0; i < aCount; ++i) seen.items.push_back(aItems[i]);
    seen.target = aTarget;
    return NS_OK;
  }
  NS_IMETHOD GiveText(char** aResult) override {
    *aResult = nsMemory::CloneString("narrow text");
    return NS_OK;
  }
  NS_IMETHOD GiveWide(PRUnichar** aResult) override {
    // An XPCOM out string belongs to the receiver, who frees it, so the copy is made with
    // nsMemory. The size is in bytes and includes the terminator: 11 characters make (11 + 1) * 2
    // = 24.
    const std::wstring text = L"wide \u00fc text";
    *aResult = static_cast<PRUnichar*>(
        nsMemory::Clone(text.c_str(), (text.size() + 1) * sizeof(PRUnichar)));
    return NS_OK;
  }
  // CopyTo adds a reference for the receiver, which has to release it; the counts compared in the
  // results test depend on this.
  NS_IMETHOD GiveObject(nsISupports** aResult) override { return given.CopyTo(reinterpret_cast<Counted**>(aResult)); }
  NS_IMETHOD GetLevel(PRInt32* aLevel) override {
    *aLevel = level;
    return NS_OK;
  }
  NS_IMETHOD SetLevel(PRInt32 aLevel) override {
    level = aLevel;
    return NS_OK;
  }
  NS_IMETHOD GetReady(PRBool* aReady) override {
    *aReady = PR_TRUE;
    return NS_OK;
  }
  NS_IMETHOD GiveTwo(PRInt32* aFirst, PRBool* aSecond) override {
    *aFirst = -42;
    *aSecond = PR_TRUE;
    return NS_OK;
  }
  NS_IMETHOD Fail() override { return NS_ERROR_NOT_AVAILABLE; }
  NS_IMETHOD Secret() override {
    ++seen.calls;
    return NS_OK;
  }
  // Takes two longs where the typelib lays out one, so the second is left unnamed and unread: its
  // word is whatever lay on the stack.
  NS_IMETHOD TakeTwoLongs(PRInt32 aFirst, PRInt32) override {
    ++seen.calls;
    seen.longValue = aFirst;
    return NS_OK;
  }
  NS_IMETHOD TakeProbe(nsIBridgeProbe* aProbe) override {
    ++seen.calls;
    seen.probe = aProbe;
    return NS_OK;
  }
};

// Keeps the table below to one line per method. The flags are 0 for a plain method, 0x80 for a
// getter, 0x40 for a setter and 0x08 for one that scripts do not see.
WrittenMethod M(const char* aName, std::vector<Bytes> aParams, uint8_t aFlags = 0) {
  WrittenMethod method;
  method.name = aName;
  method.params = std::move(aParams);
  method.flags = aFlags;
  return method;
}

// The probe's typelib: nsISupports is entry 1, nsIBridgeProbe entry 2.
Bytes ProbeTypelib(uint8_t aFlags) {
  WrittenInterface probe;
  probe.name = "nsIBridgeProbe";
  probe.iid = nsIBridgeProbe::GetIID();
  probe.parent = 1;
  probe.flags = aFlags;
  // In each param the first byte is the direction: 0x80 in, 0x40 out, 0x60 out and the call's
  // result. The type follows: 0x94, 1, 1, 0x91 is an array of wstring whose size and length stand
  // in param 1, and 0x92, 0, 2 an interface by its entry number, here nsIBridgeProbe.
  probe.methods = {
      M("takeScalars", {{0x80, 0x02}, {0x80, 0x06}, {0x80, 0x0A}, {0x80, 0x01}, {0x80, 0x04}}),
      M("takeTexts", {{0x80, 0x90}, {0x80, 0x91}}),
      M("takeList", {{0x80, 0x94, 1, 1, 0x91}, {0x80, 0x06}, {0x80, 0x92, 0, 1}}),
      M("giveText", {{0x60, 0x90}}),
      M("giveWide", {{0x60, 0x91}}),
      M("giveObject", {{0x60, 0x92, 0, 1}}),
      M("level", {{0x60, 0x02}}, 0x80),
      M("level", {{0x80, 0x02}}, 0x40),
      M("ready", {{0x60, 0x0A}}, 0x80),
      M("giveTwo", {{0x40, 0x02}, {0x40, 0x0A}}),
      M("fail", {}),
      M("secret", {}, 0x08),
      // The object's method takes two longs; this typelib says one.
      M("takeTwoLongs", {{0x80, 0x02}}),
      M("takeProbe", {{0x80, 0x92, 0, 2}}),
  };
  return WriteTypelib({SupportsEntry(), probe});
}

// Binds one Probe to a typelib made in memory. A test calls by name through mFace and then looks
// into mProbe directly to see what arrived.
class ScriptBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NS_OK, mHost.Start(false));
    const Bytes bytes = ProbeTypelib(0x80);
    ASSERT_TRUE(mService.AddTypelib("probe.xpt", bytes.data(), bytes.size()));
    mService.Resolve();
    const xpt::InterfaceInfo* info = mService.Find("nsIBridgeProbe");
    ASSERT_NE(nullptr, info);
    std::string error;
    ASSERT_TRUE(xpt::ScriptObject::Wrap(static_cast<nsIBridgeProbe*>(mProbe.Get()), *info,
                                        mFace, error))
        << error;
  }

  // A call the bridge must refuse before it reaches the probe.
  void ExpectRefused(const char* aMethod, const std::vector<ScriptValue>& aArguments,
                     const char* aError) {
    // Compared with the count before, not with zero, because a test may already have made calls
    // that went through.
    const int before = mProbe->seen.calls;
    const xpt::CallResult result = mFace.Call(aMethod, aArguments);
    EXPECT_FALSE(result.ok()) << aMethod;
    EXPECT_NE(std::string::npos, result.error.find(aError)) << aMethod << ": " << result.error;
    EXPECT_EQ(before, mProbe->seen.calls) << aMethod << " reached the object";
  }

  TestHost mHost;
  xpt::InterfaceInfoService mService;
  ComPtr<Probe> mProbe{new Probe};
  xpt::ScriptObject mFace;
};

TEST_F(ScriptBridgeTest, ScalarsArriveAsTheirWordsAndOutOfRangeOnesAreRefused) {
  // -5 and 4000000000 need a signed and an unsigned reading of a 32-bit word; 4000000000 is above
  // 2147483647, the largest long. -300 and 200 check that the narrower types come out of their
  // words with sign and size intact.
  xpt::CallResult result =
      mFace.Call("takeScalars", {ScriptValue::Number(-5), ScriptValue::Number(4000000000LL),
                                 ScriptValue::Bool(true), ScriptValue::Number(-300),
                                 ScriptValue::Number(200)});
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(-5, mProbe->seen.longValue);
  EXPECT_EQ(4000000000u, mProbe->seen.unsignedValue);
  EXPECT_EQ(PR_TRUE, mProbe->seen.flag);
  EXPECT_EQ(-300, mProbe->seen.shortValue);
  EXPECT_EQ(200, mProbe->seen.octet);

  const ScriptValue n = ScriptValue::Number(1), yes = ScriptValue::Bool(true);
  // Each row but the last has one wrong argument among valid ones, so the message tells which
  // check refused it: 2147483648 is one past the largest long, 40000 is above the short's 32767
  // and 256 is one past the octet's 255. The last row is one argument short.
  struct Case {
    std::vector<ScriptValue> arguments;
    const char* error;
  } cases[] = {
      {{ScriptValue::Number(2147483648LL), n, yes, n, n}, "argument 1: expects a long from"},
      {{n, ScriptValue::Number(-1), yes, n, n}, "argument 2: expects a unsigned long from 0"},
      {{n, n, n, n, n}, "argument 3: expects a boolean, not a number"},
      {{n, n, yes, ScriptValue::Number(40000), n}, "argument 4: expects a short from -32768"},
      {{n, n, yes, n, ScriptValue::Number(256)}, "argument 5: expects a octet from 0 to 255"},
      {{n, n, yes, n, ScriptValue::String("1")}, "not a string"},
      {{n, n, yes, n}, "takes 5 arguments, not 4"},
  };
  for (const Case& test : cases) ExpectRefused("takeScalars", test.arguments, test.error);
}

TEST_F(ScriptBridgeTest, StringsAndWideStringsArriveAsPointersAndNullAsNull) {
  // The narrow string travels as its bytes, unchanged: the two bytes c3 a9 arrive as they were
  // given and are not converted.
  ASSERT_TRUE(mFace.Call("takeTexts", {ScriptValue::String("caf\xc3\xa9"),
                                       ScriptValue::WString(L"wide \u00fc")}).ok());
  EXPECT_EQ("caf\xc3\xa9", mProbe->seen.text);
  EXPECT_EQ(L"wide \u00fc", mProbe->seen.wide);
  ASSERT_TRUE(mFace.Call("takeTexts", {ScriptValue::Null(), ScriptValue::Null()}).ok());
  EXPECT_TRUE(mProbe->seen.nullText);
  EXPECT_TRUE(mProbe->seen.nullWide);
  ExpectRefused("takeTexts", {ScriptValue::WString(L"x"), ScriptValue::WString(L"x")},
                "expects a string, not a wide string");
  ExpectRefused("takeTexts", {ScriptValue::String("x"), ScriptValue::String("x")},
                "expects a wstring, not a string");
  // The length of 3 keeps the NUL inside the string. A char pointer would end the text at "a", so
  // the bridge refuses it instead of passing a shorter one.
  ExpectRefused("takeTexts", {ScriptValue::String(std::string("a\0b", 3)), ScriptValue::Null()},
                "holds a NUL");
}

TEST_F(ScriptBridgeTest, ArraysTravelWithTheirSizeArgumentAndObjectsAsTheParamsInterface) {
  ComPtr<Counted> target(new Counted);
  auto list = [](std::vector<std::wstring> aItems) {
    std::vector<ScriptValue> values;
    for (const std::wstring& item : aItems) values.push_back(ScriptValue::WString(item));
    return ScriptValue::Array(values);
  };
  ASSERT_TRUE(mFace.Call("takeList", {list({L"a.png", L"b \u00e9.jpg", L"c"}),
                                      ScriptValue::Number(3), ScriptValue::Object(target.Get())})
                  .ok());
  EXPECT_EQ((std::vector<std::wstring>{L"a.png", L"b \u00e9.jpg", L"c"}), mProbe->seen.items);
  EXPECT_EQ(static_cast<nsISupports*>(target.Get()), mProbe->seen.target);
  // A smaller size passes the first items only, as a script bridge does.
  ASSERT_TRUE(
      mFace.Call("takeList", {list({L"a", L"b"}), ScriptValue::Number(1), ScriptValue::Null()}).ok());
  EXPECT_EQ((std::vector<std::wstring>{L"a"}), mProbe->seen.items);
  EXPECT_EQ(nullptr, mProbe->seen.target);
  // Messages count arguments from 1, while the typelib's size index counts from 0: index 1 is
  // argument 2.
  ExpectRefused("takeList", {list({L"a"}), ScriptValue::Number(2), ScriptValue::Null()},
                "argument 2 says 2 items, argument 1 holds 1");
  ExpectRefused("takeList", {ScriptValue::Null(), ScriptValue::Number(1), ScriptValue::Null()},
                "holds 0");
  ExpectRefused("takeList",
                {ScriptValue::Array({ScriptValue::Number(1)}), ScriptValue::Number(1),
                 ScriptValue::Null()},
                "item 0: expects a wstring");
  ExpectRefused("takeList", {list({}), ScriptValue::Number(0), ScriptValue::Bool(true)},
                "expects a nsISupports, not a boolean");

  // An interface param gets the object's face for that interface.
  ComPtr<Probe> other(new Probe);
  ASSERT_TRUE(mFace.Call("takeProbe", {ScriptValue::Object(other.Get())}).ok());
  EXPECT_EQ(static_cast<nsIBridgeProbe*>(other.Get()), mProbe->seen.probe);
  // Counted is a valid object but lacks the interface; passing it on would let the probe call
  // through the wrong vtable.
  ExpectRefused("takeProbe", {ScriptValue::Object(target.Get())}, "the object is no nsIBridgeProbe");
}

TEST_F(ScriptBridgeTest, ResultsComeBackAsValuesAndTheCalleesReferencesAreReleased) {
  xpt::CallResult text = mFace.Call("giveText", {});
  ASSERT_TRUE(text.ok()) << text.error;
  EXPECT_EQ(ScriptValue::Kind::kString, text.value.kind);
  EXPECT_EQ("narrow text", text.value.text);
  xpt::CallResult wide = mFace.Call("giveWide", {});
  ASSERT_TRUE(wide.ok()) << wide.error;
  EXPECT_EQ(L"wide \u00fc text", wide.value.wide);

  // The count is taken first because the probe's own reference is part of it; what matters is the
  // difference.
  const PRUint32 before = mProbe->given->count();
  {
    // The result owns the reference that GiveObject added: one more inside this block, back to the
    // old count when the CallResult is destroyed.
    xpt::CallResult object = mFace.Call("giveObject", {});
    ASSERT_TRUE(object.ok()) << object.error;
    EXPECT_EQ(static_cast<nsISupports*>(mProbe->given.Get()), object.value.object.Get());
    EXPECT_EQ(before + 1, mProbe->given->count());
  }
  EXPECT_EQ(before, mProbe->given->count());

  // Plain out params still take a place in the argument list, filled with null, and their values
  // come back in outs in param order. A retval takes no place, as the calls with an empty list
  // above show.
  xpt::CallResult two = mFace.Call("giveTwo", {ScriptValue::Null(), ScriptValue::Null()});
  ASSERT_TRUE(two.ok()) << two.error;
  ASSERT_EQ(2u, two.outs.size());
  EXPECT_EQ(-42, two.outs[0].number);
  EXPECT_EQ(ScriptValue::Kind::kBool, two.outs[1].kind);
  EXPECT_TRUE(two.outs[1].boolean);
  ExpectRefused("giveTwo", {ScriptValue::Number(1), ScriptValue::Null()},
                "an out param takes null");

  // A failing nsresult of the method is no bridge error: error stays empty and rv carries the
  // code.
  xpt::CallResult failed = mFace.Call("fail", {});
  EXPECT_TRUE(failed.error.empty()) << failed.error;
  EXPECT_EQ(static_cast<nsresult>(NS_ERROR_NOT_AVAILABLE), failed.rv);
}

TEST_F(ScriptBridgeTest, AttributesAreGotAndSetByNameAndReadOnlyOnesRefuseASetting) {
  // Set reaches slot 10 and Get slot 9, though both go by the one name "level"; the getter and
  // setter flags in the typelib tell them apart.
  ASSERT_TRUE(mFace.Set("level", ScriptValue::Number(-7)).ok());
  EXPECT_EQ(-7, mProbe->level);
  xpt::CallResult level = mFace.Get("level");
  ASSERT_TRUE(level.ok());
  EXPECT_EQ(-7, level.value.number);
  xpt::CallResult ready = mFace.Get("ready");
  ASSERT_TRUE(ready.ok());
  EXPECT_EQ(ScriptValue::Kind::kBool, ready.value.kind);
  EXPECT_TRUE(ready.value.boolean);

  EXPECT_NE(std::string::npos, mFace.Set("ready", ScriptValue::Bool(false)).error.find("read-only"));
  EXPECT_NE(std::string::npos, mFace.Set("level", ScriptValue::Bool(false)).error.find("expects a long"));
  EXPECT_NE(std::string::npos, mFace.Call("level", {}).error.find("is an attribute"));
  EXPECT_NE(std::string::npos, mFace.Get("giveText").error.find("is a method"));
  EXPECT_NE(std::string::npos, mFace.Get("colour").error.find("has no attribute colour"));
  // Secret has a slot and a place in the typelib, but its flag 0x08 hides it from scripts; AddRef
  // belongs to nsISupports and is not offered either.
  ExpectRefused("secret", {}, "has no method secret");
  ExpectRefused("AddRef", {}, "has no method AddRef");
}

// In __stdcall the callee removes the arguments. The typelib's layout is the object pointer and
// one long, 4 + 4 = 8 bytes; the compiled method takes the pointer and two longs, 12 bytes, and
// the bridge sees the difference after the call.
TEST_F(ScriptBridgeTest, ATypelibThatDoesNotMatchTheObjectIsCaughtByTheStack) {
  const xpt::CallResult result = mFace.Call("takeTwoLongs", {ScriptValue::Number(11)});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(std::string::npos, result.error.find("slot 15) took 12 bytes of arguments where the "
                                                 "typelib lays out 8"))
      << result.error;
  // The call has already run when the mismatch is noticed, so the first long did arrive; the check
  // reports and does not prevent.
  EXPECT_EQ(11, mProbe->seen.longValue);
  // The bridge and its caller carry on.
  ASSERT_TRUE(mFace.Set("level", ScriptValue::Number(3)).ok());
  EXPECT_EQ(3, mProbe->level);
}

TEST_F(ScriptBridgeTest, ANonScriptableInterfaceOrAForeignObjectGetsNoFace) {
  // A second service keeps the typelib without the scriptable flag away from the fixture's, which
  // holds the same interface name and IID.
  xpt::InterfaceInfoService hidden;
  const Bytes bytes = ProbeTypelib(0x00);
  ASSERT_TRUE(hidden.AddTypelib("hidden.xpt", bytes.data(), bytes.size()));
  hidden.Resolve();
  xpt::ScriptObject face;
  std::string error;
  EXPECT_FALSE(xpt::ScriptObject::Wrap(static_cast<nsIBridgeProbe*>(mProbe.Get()),
                                       *hidden.Find("nsIBridgeProbe"), face, error));
  EXPECT_EQ("nsIBridgeProbe is not scriptable", error);
  ComPtr<Counted> foreign(new Counted);
  EXPECT_FALSE(xpt::ScriptObject::Wrap(foreign.Get(), *mService.Find("nsIBridgeProbe"), face, error));
  EXPECT_EQ("the object does not implement nsIBridgeProbe", error);
  EXPECT_FALSE(face);
}

}  // namespace
