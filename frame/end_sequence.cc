#include "frame/end_sequence.h"

#include <chrono>

#include "base/run_time_error.h"
#include "frame/fatal_report.h"

namespace frame {
namespace {

// Long enough that keys typed while the report appears are not taken as the answer.
constexpr std::chrono::milliseconds kPromptPause{150};

}  // namespace

void EndSequence::Report(const base::RunTimeError& error) {
  current_error_ = error.number;
  console_.WriteDirect(FatalReport(error));
  console_.Flush();
}

void EndSequence::Run() {
  CloseEveryChannel();
  if (current_error_ != 0 && routes_.display != nullptr && routes_.keyboard != nullptr) PromptForKey();
  console_.PlaceHardwareCursor();
  console_.Flush();
  if (routes_.display != nullptr) routes_.display->Restore(console_.memory());
  if (routes_.keyboard != nullptr) routes_.keyboard->Restore();
}

void EndSequence::CloseEveryChannel() {
  try {
    channels_.CloseFile({});
  } catch (const base::RunTimeError& error) {
    // A close that fails on the way out is reported once; the way out goes on.
    if (current_error_ == 0) Report(error);
  }
}

void EndSequence::PromptForKey() {
  console_.WriteDirect("\r\nHit any key to return to system");
  console_.Flush();
  system_.Pause(kPromptPause);
  routes_.keyboard->DiscardTypeAhead();
  console_.ReadKeyboard();
  console_.WriteDirect("\r\n");
  console_.Flush();
}

}  // namespace frame
