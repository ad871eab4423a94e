// The bad-input run's own promises: an input past its bound or one that
// crashes ends the run naming itself, and a broken or throwing input, or a
// run past its total bound, fails the run with what it was.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "tests/fuzz/BadInputRun.h"

namespace {

using std::chrono::milliseconds;

// Inputs "a", "b", "c", ...: input n is the letter n.
std::function<std::string()> Letters() {
  // The closure owns its next letter, so each call of Letters starts again at "a".
  return [next = 'a']() mutable { return std::string(1, next++); };
}

TEST(BadInputRunDeathTest, AnInputPastItsBoundEndsTheRunNamingIt) {
  // The block runs in a child process, whose exit code and error output are matched. The third
  // call of the maker gives the slow text, hence input 2, and its byte 1 must appear escaped.
  EXPECT_EXIT(
      {
        BadInputRun run("Slow", {milliseconds(500), milliseconds(30000)});
        run.Inputs<std::string>(
            4, [next = 0]() mutable { return next++ == 2 ? std::string("so\x01slow") : "quick"; },
            [](const std::string& aText) {
              // Forty times the 500 ms bound, so the watch has to act while the check is still
              // asleep.
              if (aText != "quick") Sleep(20000);
              return std::string();
            });
      },
      ::testing::ExitedWithCode(InputWatch::kOverstayed),
      "badinput Slow: input 2 \\(TAVLORA_SEED=\\d+\\) still running after \\d+ ms, past its "
      "bound of 500 ms: so\\\\x01slow");
}

TEST(BadInputRunDeathTest, AnInputThatCrashesEndsTheRunNamingIt) {
  EXPECT_EXIT(
      {
        BadInputRun run("Crash");
        run.Inputs<std::string>(4, Letters(), [](const std::string& aText) {
          // Raised by hand with the access violation code; "c" is the third letter, so index 2 is
          // named.
          if (aText == "c") RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
          return std::string();
        });
      },
      ::testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)),
      "badinput Crash: input 2 \\(TAVLORA_SEED=\\d+\\) crashed the run \\(exception "
      "0xC0000005\\): c");
}

TEST(BadInputRunTest, ABrokenInputFailsTheRunWithItsIndex) {
  // The macro wants exactly one failure. Inputs 3 and 4 are both broken, yet Report asserts the
  // broken count once and quotes only the first.
  EXPECT_NONFATAL_FAILURE(
      {
        BadInputRun run("Broken");
        run.Inputs<std::string>(5, Letters(), [](const std::string& aText) {
          return aText == "d" || aText == "e" ? "odd " + aText : std::string();
        });
      },
      "input 3: odd d");
}

TEST(BadInputRunTest, AThrowingInputFailsTheRunShowingIt) {
  EXPECT_NONFATAL_FAILURE(
      {
        BadInputRun run("Throws");
        run.Inputs<std::string>(3, Letters(), [](const std::string& aText) -> std::string {
          // Inputs catches this per input, so "c" is still checked and only the broken count
          // fails.
          if (aText == "b") throw std::runtime_error("no room");
          return {};
        });
      },
      "input 1: threw \"no room\": b");
}

TEST(BadInputRunTest, FiguresTheCheckCountsAreShownInTheRunsLineInOrder) {
  BadInputRun run("Figures");
  size_t& vowels = run.Figure("vowels");
  size_t& others = run.Figure("others");
  size_t& never = run.Figure("never");
  // Capturing starts after the constructor, so the seed line stays out of the captured text.
  testing::internal::CaptureStdout();
  run.Inputs<std::string>(6, Letters(), [&](const std::string& aText) {
    // Of "a" to "f", "a" and "e" go to vowels and the other four to others.
    ++(aText == "a" || aText == "e" ? vowels : others);
    return std::string();
  });
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, line.find("badinput Figures: inputs 6, vowels 2, others 4, never 0, "
                                         "broken 0, slowest ms "))
      << line;
  EXPECT_EQ(0u, never);
}

TEST(BadInputRunTest, ARunPastItsTotalBoundStopsAndFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        BadInputRun run("Long", {milliseconds(2000), milliseconds(100)});
        run.Inputs<std::string>(1000, Letters(), [](const std::string&) {
          // 1000 inputs would take 20 seconds; the 100 ms total stops the run after about five,
          // each far inside its own bound, so only the total fails.
          Sleep(20);
          return std::string();
        });
      },
      "the run passed its bound of 100 ms after");
}

}  // namespace
