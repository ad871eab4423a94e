// Generated typelibs, seeded and printed, through the host's reader and its
// interface-information service: random bytes behind a real header, every
// cut of the build's tavlora.xpt, and mutated copies of it. Each is read or
// refused with a fault, never a crash, within a time bound; what is read
// holds only indexes that stay inside the file's directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/runtime/Host.h"
#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/ScriptObject.h"
#include "host/runtime/xpt/Typelib.h"
#include "tests/fuzz/RandomText.h"

namespace {

// The most one input may take to be read and resolved.
constexpr DWORD kBoundMs = 250;

unsigned TypelibSeed(const char* aRun) {
  unsigned seed = 1224;
  if (const char* given = std::getenv("TAVLORA_SEED"); given && *given)
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  std::printf("badinput %s: seed %u (TAVLORA_SEED=%u repeats it)\n", aRun, seed, seed);
  std::fflush(stdout);
  return seed;
}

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

struct Figures {
  size_t inputs = 0, read = 0, refused = 0, broken = 0;
  DWORD slowest = 0;
  std::string first;
};

void RunInput(Figures& aFigures, size_t aIndex, const std::string& aBytes) {
  const DWORD before = GetTickCount();
  bool read = false;
  const std::string problem = Check(aBytes, read);
  const DWORD took = GetTickCount() - before;
  aFigures.slowest = std::max(aFigures.slowest, took);
  ++aFigures.inputs;
  ++(read ? aFigures.read : aFigures.refused);
  std::string broke = problem;
  if (broke.empty() && took > kBoundMs) broke = "took " + std::to_string(took) + " ms";
  if (!broke.empty() && aFigures.broken++ == 0)
    aFigures.first = "input " + std::to_string(aIndex) + " (" + std::to_string(aBytes.size()) +
                     " bytes): " + broke;
}

void Print(const char* aName, const Figures& aFigures) {
  std::printf("badinput %s: inputs %u, read %u, refused %u, crashes 0, broken %u, slowest ms %lu\n",
              aName, static_cast<unsigned>(aFigures.inputs), static_cast<unsigned>(aFigures.read),
              static_cast<unsigned>(aFigures.refused), static_cast<unsigned>(aFigures.broken),
              aFigures.slowest);
  std::fflush(stdout);
  EXPECT_EQ(0u, aFigures.broken) << aFigures.first;
}

// Bytes that mean something to the reader: type prefixes, flags, counts,
// offsets that point nowhere or everywhere.
const std::vector<std::string> kPieces = {
    std::string("\x00\x00\x00\x00", 4), "\xFF\xFF\xFF\xFF", std::string("\x00\x01", 2), "\x7F\xFF",
    "\x80", "\x40", "\x60", "\x94\x01\x01\x91", std::string("\x92\x00\x02", 3), "\x93\x05", "\x9A",
    "\xBF", std::string("\x00", 1), "\xC0", "XPCOM\nTypeLib\r\n\x1A"};

TEST(TypelibBadInputTest, TheRealTypelibIsReadAndEveryCutOfItIsRefused) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  bool read = false;
  ASSERT_EQ("", Check(real, read));
  ASSERT_TRUE(read);
  Figures figures;
  for (size_t size = 0; size < real.size(); ++size) {
    std::string cut = real.substr(0, size);
    RunInput(figures, size, cut);
    // The same cut with a header that admits it.
    if (size >= 24) {
      AdmitLength(cut);
      RunInput(figures, size, cut);
    }
  }
  Print("TypelibCuts", figures);
  EXPECT_EQ(0u, figures.read) << "a cut of the typelib was read";
}

TEST(TypelibBadInputTest, MutatedCopiesAreReadOrRefused) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  RandomText random(TypelibSeed("TypelibMutations"));
  Figures figures;
  for (size_t n = 0; n < 20000; ++n) {
    std::string bytes = random.Mutate(real, kPieces);
    // Half of them keep the header's length right, so the records are read.
    if (random.OneIn(2)) AdmitLength(bytes);
    RunInput(figures, n, bytes);
  }
  Print("TypelibMutations", figures);
  EXPECT_GT(figures.read, 0u);
  EXPECT_GT(figures.refused, 0u);
}

TEST(TypelibBadInputTest, RandomBytesBehindARealHeaderAreRefusedOrRead) {
  const std::string real = RealTypelib();
  ASSERT_GT(real.size(), 100u) << "the build's components\\tavlora.xpt is missing";
  RandomText random(TypelibSeed("TypelibRandom"));
  Figures figures;
  for (size_t n = 0; n < 10000; ++n) {
    // The magic and version, then random counts, offsets and records.
    std::string bytes = real.substr(0, 18);
    const size_t length = random.Between(0, 600);
    while (bytes.size() < 18 + length) {
      if (random.OneIn(4)) {
        bytes += kPieces[random.Between(0, kPieces.size() - 1)];
      } else {
        bytes += static_cast<char>(random.Between(0, 255));
      }
    }
    if (random.OneIn(2)) AdmitLength(bytes);
    RunInput(figures, n, bytes);
  }
  Print("TypelibRandom", figures);
}

}  // namespace
