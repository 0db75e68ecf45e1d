#include "frame/run_time_error.h"

namespace frame {
namespace {

// The segment the program's code would occupy; fixed, so reports are stable run to run.
constexpr std::uint16_t kCodeSegment = 0x2C4E;

CodeLocation current_call_site{kCodeSegment, 0};

}  // namespace

void RaiseRunTimeError(int number) { throw RunTimeError{number, current_call_site}; }

void EndProgram() { throw ProgramEnd{}; }

CodeLocation CallSiteAt(unsigned part, unsigned instance, CallerLine where) {
  const auto offset = static_cast<std::uint16_t>((part & 0x3) << 14 | (where.line & 0x7FF) << 3 | (instance & 0x7));
  return CodeLocation{kCodeSegment, offset};
}

void EnterCall(CodeLocation site) { current_call_site = site; }

CodeLocation CurrentCallSite() { return current_call_site; }

}  // namespace frame
