/*
 * Draws and prints the seed, sums up what each input did, and turns the sums into one printed line
 * and the test's assertions. The constructor settles the seed before any input is made; the Inputs
 * template then passes each outcome to Tally::Add and calls Report once, after the watch has gone.
 * Both printed lines are flushed at once, so the seed is already out if an input later ends the
 * process.
 */
#include "tests/fuzz/BadInputRun.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr unsigned kDefaultSeed = 1224;

unsigned RunSeed() {
  // Unset and empty both give the default; a text without leading digits gives seed 0, as strtoul
  // does.
  if (const char* given = std::getenv("TAVLORA_SEED"); given && *given)
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return kDefaultSeed;
}

double Milliseconds(BadInputRun::Clock::duration aTime) {
  return std::chrono::duration<double, std::milli>(aTime).count();
}

}  // namespace

std::string Shown(const std::string& aText) {
  std::string shown;
  // Read as unsigned, byte 0xE9 prints as \xE9; a negative char would widen to more digits.
  for (unsigned char c : aText) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    // The backslash is escaped too, as \x5C, so a typed "\x01" cannot be taken for byte 1.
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

BadInputRun::BadInputRun(std::string aName, RunBounds aBounds)
    : mName(std::move(aName)), mBounds(aBounds), mSeed(RunSeed()) {
  std::printf("badinput %s: seed %u (TAVLORA_SEED=%u repeats it)\n", mName.c_str(), mSeed, mSeed);
  std::fflush(stdout);
}

std::size_t& BadInputRun::Figure(std::string aName) {
  // Growing a deque at its end leaves references valid, so counters handed out earlier still work.
  return mFigures.emplace_back(std::move(aName), 0).second;
}

void BadInputRun::Tally::Add(std::size_t aIndex, Clock::duration aTook,
                             const std::string& aProblem,
                             const std::function<std::string()>& aShown) {
  ++checked;
  // broken++ is reached only for a problem, so firstBroken keeps the first one while the count
  // goes on.
  if (!aProblem.empty() && broken++ == 0)
    firstBroken = "input " + std::to_string(aIndex) + ": " + aProblem;
  if (aTook > slowest) {
    slowest = aTook;
    slowestIndex = aIndex;
    slowestInput = aShown();
  }
}

void BadInputRun::Report(std::size_t aCount, const Tally& aTally, Clock::duration aTotal) const {
  std::string figures;
  for (const auto& [name, count] : mFigures) figures += ", " + name + " " + std::to_string(count);
  std::printf("badinput %s: inputs %zu%s, broken %zu, slowest ms %.1f (input %zu), total ms %.0f\n",
              mName.c_str(), aTally.checked, figures.c_str(), aTally.broken,
              Milliseconds(aTally.slowest), aTally.slowestIndex, Milliseconds(aTotal));
  std::fflush(stdout);
  // A run stopped early has fewer checked inputs by design, so the count is asserted only within
  // the bound.
  if (aTotal > mBounds.total)
    ADD_FAILURE() << "the run passed its bound of " << mBounds.total.count() << " ms after "
                  << aTally.checked << " of " << aCount << " inputs (seed " << mSeed << ")";
  else
    EXPECT_EQ(aCount, aTally.checked);
  EXPECT_EQ(0u, aTally.broken) << aTally.firstBroken << " (seed " << mSeed << ")";
  // The watch ends the run for an input past its bound, unless the input
  // ended between two of its looks.
  EXPECT_LE(aTally.slowest, mBounds.perInput)
      << "past the bound of " << mBounds.perInput.count() << " ms: input " << aTally.slowestIndex
      << ": " << aTally.slowestInput << " (seed " << mSeed << ")";
}
