// A seeded bad-input run: generated inputs through one check, each input
// within its bound and the run within its own, and the run's figures in one
// line, each counted from what ran and asserted. An input past its bound or
// one that crashes ends the run naming itself (see InputWatch).
//
//   BadInputRun run("PercentDecode");
//   RandomText random(run.seed());
//   run.Inputs<std::string>(100000, [&] { return random.Narrow(...); },
//                           [](const std::string& aText) -> std::string { ... });
//
// A check may count figures of its own, shown in the same line; the caller
// asserts them after the run:
//
//   std::size_t& read = run.Figure("read");
//   run.Inputs<std::string>(..., [&](const std::string& aBytes) { ...; ++read; ... });
//   EXPECT_GT(read, 0u);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "tests/fuzz/InputWatch.h"

// A text with what is not printable ASCII written as \xNN (bytes) or
// \uNNNN (UTF-16 code units).
std::string Shown(const std::string& aText);
std::string Shown(const std::wstring& aText);

struct RunBounds {
  // Far above what an input takes (well under a millisecond), so that a
  // loaded machine does not reach them.
  std::chrono::milliseconds perInput{2000};
  std::chrono::milliseconds total{30000};
};

class BadInputRun {
 public:
  using Clock = InputWatch::Clock;

  // Prints the run's seed: TAVLORA_SEED, or a fixed default.
  explicit BadInputRun(std::string aName, RunBounds aBounds = {});
  unsigned seed() const { return mSeed; }

  // A counter the check adds to, shown as "aName N" in the run's line
  // after the inputs, in the order the figures were made. It lives as long
  // as the run and starts at zero.
  std::size_t& Figure(std::string aName);

  // Runs aCheck on aCount inputs made by aMake, and prints and asserts the
  // figures. aCheck returns an empty text when the input kept every
  // promise, else what it broke; aShow gives an input's printable form.
  template <class Input>
  void Inputs(std::size_t aCount, const std::function<Input()>& aMake,
              const std::function<std::string(const Input&)>& aShow,
              const std::function<std::string(const Input&)>& aCheck);
  // The same for text inputs, shown by Shown.
  template <class Input>
  void Inputs(std::size_t aCount, const std::function<Input()>& aMake,
              const std::function<std::string(const Input&)>& aCheck) {
    Inputs<Input>(aCount, aMake, [](const Input& aInput) { return Shown(aInput); }, aCheck);
  }

 private:
  struct Tally {
    std::size_t checked = 0;
    std::size_t broken = 0;
    std::string firstBroken;
    Clock::duration slowest{};
    std::size_t slowestIndex = 0;
    std::string slowestInput;  // its printable form

    void Add(std::size_t aIndex, Clock::duration aTook, const std::string& aProblem,
             const std::function<std::string()>& aShown);
  };
  void Report(std::size_t aCount, const Tally& aTally, Clock::duration aTotal) const;

  const std::string mName;
  const RunBounds mBounds;
  const unsigned mSeed;
  std::deque<std::pair<std::string, std::size_t>> mFigures;  // a deque keeps them in place
};

template <class Input>
void BadInputRun::Inputs(std::size_t aCount, const std::function<Input()>& aMake,
                         const std::function<std::string(const Input&)>& aShow,
                         const std::function<std::string(const Input&)>& aCheck) {
  Tally tally;
  const Clock::time_point start = Clock::now();
  {
    InputWatch watch(mName, mSeed, mBounds.perInput);
    for (std::size_t n = 0; n < aCount && Clock::now() - start <= mBounds.total; ++n) {
      const Input input = aMake();
      const std::function<std::string()> shown = [&] { return aShow(input); };
      watch.Begin(n, shown);
      std::string problem;
      try {
        problem = aCheck(input);
      } catch (const std::exception& aError) {
        problem = std::string("threw \"") + aError.what() + "\": " + shown();
      }
      tally.Add(n, watch.End(), problem, shown);
    }
  }
  Report(aCount, tally, Clock::now() - start);
}
