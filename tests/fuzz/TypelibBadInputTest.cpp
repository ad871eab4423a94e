// Generated typelibs, seeded and printed, through the host's reader and its
// interface-information service: random bytes behind a real header, every
// cut of the build's tavlora.xpt, and mutated copies of it. Each is read or
// refused with a fault, never a crash, within a time bound; what is read
// holds only indexes that stay inside the file's directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "host/runtime/Host.h"
#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/ScriptObject.h"
#include "host/runtime/xpt/Typelib.h"
#include "tests/fuzz/BadInputRun.h"
#include "tests/fuzz/RandomText.h"

namespace {

std::string RealTypelib() {
  std::string bytes;
  FILE* file = _wfopen((Host::ExecutableDir() + L"\\components\\tavlora.xpt").c_str(), L"rb");
  if (!file) return bytes;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

// What a typelib that was read must hold; empty when it does.
std::string CheckRead(const xpt::Typelib& aTypelib) {
  const size_t count = aTypelib.entries.size();
  auto checkType = [count](const xpt::Type& aType, size_t aParams) -> std::string {
    for (const xpt::Type* type = &aType; type; type = type->element.empty() ? nullptr : &type->element[0]) {
      if (type->tag == xpt::Tag::kInterface && type->interfaceIndex >= count)
        return "an interface index outside the directory";
      if ((type->tag == xpt::Tag::kArray || type->tag == xpt::Tag::kInterfaceIs) &&
          type->argument >= aParams)
        return "an argument number past the params";
    }
    return {};
  };
  for (const xpt::Entry& entry : aTypelib.entries) {
    if (entry.name.empty()) return "an entry without a name";
    if (!entry.resolved) continue;
    if (entry.descriptor.parentIndex >= static_cast<int>(count)) return "a parent outside the directory";
    for (const xpt::Method& method : entry.descriptor.methods)
      for (const xpt::Param& param : method.params) {
        const std::string wrong = checkType(param.type, method.params.size());
        if (!wrong.empty()) return entry.name + "." + method.name + ": " + wrong;
      }
  }
  return {};
}

// Reads aBytes, and when they are read, resolves them beside nothing else
// and names every type of every method as a listing does.
std::string Check(const std::string& aBytes, bool& aRead) {
  xpt::Typelib typelib;
  std::string fault;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(aBytes.data());
  aRead = xpt::ReadTypelib(data, aBytes.size(), typelib, fault);
  if (!aRead) return fault.empty() ? "refused without a fault" : std::string();
  const std::string wrong = CheckRead(typelib);
  if (!wrong.empty()) return wrong;
  xpt::InterfaceInfoService service;
  if (!service.AddTypelib("input.xpt", data, aBytes.size())) return "read once, refused again";
  service.Resolve();
  for (const xpt::InterfaceInfo* info : service.Interfaces())
    for (const xpt::Method& method : info->methods())
      for (const xpt::Param& param : method.params)
        if (xpt::TypeName(*info, param.type).empty())
          return info->name() + "." + method.name + ": a type without a name";
  return {};
}

// The header's file length made to agree with aBytes, so that the reader
// goes on to the records.
void AdmitLength(std::string& aBytes) {
  if (aBytes.size() < 24) return;
  for (int i = 0; i < 4; ++i) aBytes[20 + i] = static_cast<char>(aBytes.size() >> (24 - 8 * i));
}

// A run's inputs that were read and that were refused.
struct Outcomes {
  explicit Outcomes(BadInputRun& aRun) : read(aRun.Figure("read")), refused(aRun.Figure("refused")) {}
  size_t& read;
  size_t& refused;

  // Check of aBytes, with its outcome told in aRead and counted.
  std::string Count(const std::string& aBytes, bool& aRead) {
    std::string problem = Check(aBytes, aRead);
    ++(aRead ? read : refused);
    return problem;
  }
};

// Bytes that mean something to the reader: type prefixes, flags, counts,
// offsets that point nowhere or everywhere.
const std::vector<std::string> kPieces = {
    std::string("\x00\x00\x00\x00", 4), "\xFF\xFF\xFF\xFF", std::string("\x00\x01", 2), "\x7F\xFF",
    "\x80", "\x40", "\x60", "\x94\x01\x01\x91", std::string("\x92\x00\x02", 3), "\x93\x05", "\x9A",
    "\xBF", std::string("\x00", 1), "\xC0", "XPCOM\nTypeLib\r\n\x1A"};

// The first size bytes of the typelib, the header's length left as it is
// or made to agree with the cut.
struct Cut {
  size_t size = 0;
  bool admitted = false;
};

TEST(TypelibBadInputTest, TheRealTypelibIsReadAndEveryCutOfItIsRefused) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  bool read = false;
  ASSERT_EQ("", Check(real, read));
  ASSERT_TRUE(read);
  BadInputRun run("TypelibCuts");
  Outcomes outcomes(run);
  const auto shownCut = [](const Cut& aCut) {
    return "the first " + std::to_string(aCut.size) + " bytes" +
           (aCut.admitted ? ", the header's length made to agree" : "");
  };
  // Every cut as it is, then those past the length field admitted.
  const size_t cuts = real.size() + (real.size() - 24);
  run.Inputs<Cut>(
      cuts,
      [&, n = size_t(0)]() mutable {
        const size_t index = n++;
        return index < real.size() ? Cut{index, false} : Cut{24 + (index - real.size()), true};
      },
      shownCut,
      [&](const Cut& aCut) {
        std::string bytes = real.substr(0, aCut.size);
        if (aCut.admitted) AdmitLength(bytes);
        bool wasRead = false;
        const std::string problem = outcomes.Count(bytes, wasRead);
        return wasRead && problem.empty() ? "read " + shownCut(aCut) : problem;
      });
  EXPECT_EQ(0u, outcomes.read) << "a cut of the typelib was read";
  EXPECT_EQ(cuts, outcomes.refused);
}

// aCount typelibs made by aMake from the run's seed, through Check: some
// get past the header and are read, and some are refused.
void SomeReadSomeRefused(const std::string& aRun, size_t aCount,
                         const std::function<std::string(RandomText&)>& aMake) {
  BadInputRun run(aRun);
  Outcomes outcomes(run);
  RandomText random(run.seed());
  run.Inputs<std::string>(
      aCount, [&] { return aMake(random); },
      [&](const std::string& aBytes) {
        bool wasRead = false;
        return outcomes.Count(aBytes, wasRead);
      });
  EXPECT_GT(outcomes.read, 0u) << aRun << ": none was read, the records were never reached";
  EXPECT_GT(outcomes.refused, 0u) << aRun << ": every one was read";
}

TEST(TypelibBadInputTest, MutatedCopiesAreReadOrRefused) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  SomeReadSomeRefused("TypelibMutations", 20000, [&](RandomText& aRandom) {
    std::string bytes = aRandom.Mutate(real, kPieces);
    // Half of them keep the header's length right, so the records are read.
    if (aRandom.OneIn(2)) AdmitLength(bytes);
    return bytes;
  });
}

TEST(TypelibBadInputTest, RandomBytesBehindARealHeaderAreRefusedOrRead) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  SomeReadSomeRefused("TypelibRandom", 10000, [&](RandomText& aRandom) {
    // The magic and version, then random counts, offsets and records.
    std::string bytes = real.substr(0, 18);
    const size_t length = aRandom.Between(0, 600);
    while (bytes.size() < 18 + length) {
      if (aRandom.OneIn(4)) {
        bytes += kPieces[aRandom.Between(0, kPieces.size() - 1)];
      } else {
        bytes += static_cast<char>(aRandom.Between(0, 255));
      }
    }
    if (aRandom.OneIn(2)) AdmitLength(bytes);
    return bytes;
  });
}

}  // namespace
