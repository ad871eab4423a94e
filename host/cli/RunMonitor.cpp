#include "host/cli/RunMonitor.h"

#include <cstdio>

#include "host/cli/CliContext.h"
#include "host/cli/Interrupt.h"
#include "host/cli/ShownName.h"
#include "host/cli/WaitDisplay.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ObserverService.h"
#include "host/runtime/Timer.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"
#include "host/runtime/net/SendProgress.h"

namespace {

const char kQuitTopic[] = "quit-application-granted";
constexpr UINT kTickMs = 100;
const char kStalled[] = "no progress for ";
// A body whose sending lasts longer than this shows its bytes.
constexpr DWORD kShowBytesAfterMs = 1000;

// "12.3 of 100.0 MB" (MB = 2^20 bytes), or KB below a megabyte.
std::string Amount(DWORD aDone, DWORD aTotal) {
  const bool mega = aTotal >= (1u << 20);
  const double unit = mega ? 1048576.0 : 1024.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f of %.1f %s", aDone / unit, aTotal / unit,
                mega ? "MB" : "KB");
  return text;
}

size_t QuitRegistrations() { return Host::observers()->CountObservers(kQuitTopic); }

std::string FirstLine(const std::string& aText) { return aText.substr(0, aText.find('\n')); }

// The boxes that ask about the item in flight; the slideshow's creation
// box asks about the run.
bool IsItemBox(const std::string& aCaption) {
  return aCaption == "Upload error" || aCaption == "Transload error";
}

void ReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  if (aFrom.empty()) return;
  for (size_t at = 0; (at = aText.find(aFrom, at)) != std::string::npos; at += aTo.size())
    aText.replace(at, aFrom.size(), aTo);
}

// The text of an element of an XML answer, if it has one, with the five
// predefined entities read.
std::optional<std::string> ElementText(const std::string& aXml, const std::string& aName) {
  const size_t open = aXml.find("<" + aName + ">");
  if (open == std::string::npos) return std::nullopt;
  const size_t start = open + aName.size() + 2;
  const size_t close = aXml.find("</" + aName + ">", start);
  if (close == std::string::npos) return std::nullopt;
  std::string text = aXml.substr(start, close - start);
  const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& entity : kEntities) ReplaceAll(text, entity.first, entity.second);
  return text;
}

std::string DescribeFailure(const ExchangeRecord& aExchange) {
  switch (aExchange.status) {
    case NS_OK:
      break;
    case NS_ERROR_CONNECTION_REFUSED:
    case NS_ERROR_NET_RESET:
    case NS_ERROR_NET_TIMEOUT:
    case NS_ERROR_UNKNOWN_HOST:
      return ResultText(aExchange.status, Cli().options.verbose);
    default:
      return "network failure: " + ResultText(aExchange.status, Cli().options.verbose);
  }
  if (std::optional<std::string> error = ElementText(aExchange.body, "error"))
    return "the service refused it: " + *error;
  if (aExchange.httpStatus >= 400)
    return "the service answered HTTP " + std::to_string(aExchange.httpStatus);
  if (aExchange.body.empty()) return "the service's answer was empty";
  if (!ElementText(aExchange.body, "image_link")) return "the service's answer has no image link";
  return std::string();
}

}  // namespace

bool EndedByTimeout(const std::string& aCancelReason) {
  return aCancelReason.compare(0, sizeof kStalled - 1, kStalled) == 0;
}

RunMonitor::RunMonitor(RunOutcome& aOutcome)
    : mOutcome(aOutcome),
      mBase(QuitRegistrations()),
      mDialogs(*this),
      mLastProgress(GetTickCount()),
      mBodiesBefore(SendProgress::Current().serial) {
  mTicker = MessageLoop::StartTimer(kTickMs, [this] { OnTick(); });
  ExchangeLog::SetListener([this](const ExchangeRecord& aExchange) { mLastExchange = aExchange; });
  Interrupt::OnInterrupt([this] { Cancel("interrupted"); });
}

RunMonitor::~RunMonitor() {
  WaitDisplay::Clear();
  if (mPastesInto) mPastesInto->OnValueSet(nullptr);
  Interrupt::OnInterrupt(nullptr);
  ExchangeLog::SetListener(nullptr);
  MessageLoop::StopTimer(mTicker);
  if (mWaiting) MessageLoop::StopTimer(mWaiting->timer);
}

void RunMonitor::WatchPastes(HtmlTextAreaElement* aTextArea) {
  mPastesInto = aTextArea;
  aTextArea->OnValueSet([this, aTextArea](const std::wstring& aBefore) {
    if (aTextArea->value().size() <= aBefore.size()) return;
    mOutcome.Uploaded(mDialogs.ProgressText());
    mLastExchange.reset();  // it brought this result
    mLastProgress = GetTickCount();
  });
}

bool RunMonitor::IsRunning() const {
  // A dropped file that is still empty is waited for on a timer first.
  return QuitRegistrations() > mBase || Timer::ArmedCount() > 0;
}

void RunMonitor::Wait() {
  MessageLoop::RunUntil(
      [this] {
        // Read after every batch of messages, so that a quick item is seen too.
        SampleProgress();
        return !IsRunning();
      },
      INFINITE);
  SampleProgress();
}

void RunMonitor::SampleProgress() {
  const std::string text = mDialogs.ProgressText();
  if (text.empty() || text == mLastText) return;
  mLastText = text;
  mLastProgress = GetTickCount();
  int item = 0, count = 0;
  if (CliQuiet()) return;
  WaitDisplay::Clear();
  if (ModuleDialogs::ItemOf(text, item, count))
    std::fprintf(stderr, "tavlora: item %d of %d\n", item, count);
  else
    std::fprintf(stderr, "tavlora: item 1 of 1 (%s)\n", mOutcome.ShownInFlight(text).c_str());
}

void RunMonitor::ShowBytes() {
  if (!WaitDisplay::Enabled()) return;
  const SendProgress::Snapshot body = SendProgress::Current();
  if (!body.sending || body.serial == mBodiesBefore || !mCancelReason.empty() ||
      GetTickCount() - body.beganTick < kShowBytesAfterMs) {
    WaitDisplay::Clear();
    return;
  }
  const std::string text = mDialogs.ProgressText();
  const RunOutcome::Item* item = mOutcome.InFlight(text);
  WaitDisplay::Show("tavlora: uploading " + (item ? item->typed : text) + ": " +
                    Amount(body.sent, body.total));
}

void RunMonitor::OnTick() {
  SampleProgress();
  ShowBytes();
  // Only a run can stall: the Open dialog before it waits for a person.
  if (!IsRunning()) mLastProgress = GetTickCount();
  const unsigned limit = Cli().options.stallSeconds;
  if (mCancelReason.empty() && GetTickCount() - mLastProgress > limit * 1000u)
    Cancel(kStalled + std::to_string(limit) + " s");
  // A run that starts after its cancel (a dropped file that got its
  // content) is cancelled as soon as its window shows.
  if (!mCancelReason.empty() && !mWaiting) {
    HWND progress = mDialogs.ProgressWindow();
    if (progress && IsWindowVisible(progress) && progress != mCancelPressedOn) {
      mCancelPressedOn = progress;
      ModuleDialogs::Press(progress, IDCANCEL);
    }
  }
}

void RunMonitor::Cancel(const std::string& aReason) {
  if (!mCancelReason.empty()) return;
  mCancelReason = aReason;
  mCancelledAt = mOutcome.IndexOf(mLastText);
  WaitDisplay::Clear();
  std::fprintf(stderr, "tavlora: %s: the run is cancelled\n", aReason.c_str());
  // A box that is up is answered as giving up: the module stops the run
  // there. Otherwise the progress window's Cancel button does it.
  if (mWaiting) {
    MessageLoop::StopTimer(mWaiting->timer);
    HWND box = mWaiting->box;
    mWaiting.reset();
    ModuleDialogs::Press(box, GiveUpButton(box));
    return;
  }
  // A dialog before the run (the Open dialog) is cancelled as well.
  ModuleDialogs::CancelOtherDialogs();
  OnTick();
}

int RunMonitor::GiveUpButton(HWND aBox) {
  return ModuleDialogs::HasButton(aBox, IDCANCEL) ? IDCANCEL : IDNO;
}

std::string RunMonitor::FailureDetail() {
  if (!mLastExchange) return std::string();
  const std::string detail = DescribeFailure(*mLastExchange);
  mLastExchange.reset();
  return detail.empty() ? detail : " (" + detail + ")";
}

void RunMonitor::GiveUp(RunOutcome::Item* aItem, const std::string& aReason) {
  if (aItem)
    mOutcome.Skip(*aItem, aReason);
  else
    mOutcome.RunFailed(aReason);
}

void RunMonitor::OnRetryBox(HWND aBox, const std::string& aCaption, const std::string& aText) {
  RunOutcome::Item* item = mOutcome.Named(aText);
  // A box of an item that names it otherwise (the open box names the path
  // of a file URL) is about the item in flight; the others' boxes are about
  // the run.
  if (!item && IsItemBox(aCaption)) item = mOutcome.InFlight(mDialogs.ProgressText());
  std::string reason = FirstLine(aText) + FailureDetail();
  if (item) ReplaceAll(reason, item->path, item->typed);
  if (!mCancelReason.empty()) {
    GiveUp(item, reason);
    ModuleDialogs::Press(aBox, GiveUpButton(aBox));
    return;
  }
  const std::string& policy = Cli().options.onError;
  if (policy == "yes" && ModuleDialogs::HasButton(aBox, IDYES)) {
    unsigned& retries = mRetries[item ? item->path : aCaption];
    if (retries < Cli().options.retries) {
      // 1, 2, 4 ... seconds before each retry, as a person would wait.
      const UINT delayMs = 1000u << (retries < 16 ? retries : 16);
      ++retries;
      WaitDisplay::Say("tavlora: retrying " + (item ? item->typed : aCaption) + " in " +
                       std::to_string(delayMs / 1000) + " s (" + std::to_string(retries) + " of " +
                       std::to_string(Cli().options.retries) + ")");
      mWaiting = WaitingBox{aBox, 0};
      mWaiting->timer = MessageLoop::StartTimer(delayMs, [this] {
        if (!mWaiting) return;
        MessageLoop::StopTimer(mWaiting->timer);
        HWND box = mWaiting->box;
        mWaiting.reset();
        ModuleDialogs::Press(box, IDYES);
      });
      return;
    }
    reason += " after " + std::to_string(retries) + (retries == 1 ? " retry" : " retries");
  }
  if (policy == "cancel" && ModuleDialogs::HasButton(aBox, IDCANCEL)) {
    GiveUp(item, reason);
    mCancelReason = "the run was stopped at " + (item ? item->typed : aCaption);
    mCancelledAt = mOutcome.IndexOf(mLastText);
    ModuleDialogs::Press(aBox, IDCANCEL);
    return;
  }
  GiveUp(item, reason);
  ModuleDialogs::Press(aBox, IDNO);
}

void RunMonitor::OnRefusedFiles(HWND aDialog,
                                const std::vector<std::pair<std::string, std::string>>& aRows) {
  for (const auto& row : aRows) mOutcome.Refused(row.first, row.second);
  // Continue with the files that can be uploaded, unless the run is off.
  ModuleDialogs::Press(aDialog, mCancelReason.empty() ? IDOK : IDCANCEL);
}
