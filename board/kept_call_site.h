#pragma once

#include "base/code_location.h"
#include "base/procedure_level.h"

namespace board {

// Puts the procedure level's call site back as it was when the scope ends: work
// done from the key wait must not move the address a later report shows.
class KeptCallSite {
 public:
  KeptCallSite() : site_(base::CurrentCallSite()) {}
  ~KeptCallSite() { base::EnterCall(site_); }
  KeptCallSite(const KeptCallSite&) = delete;
  KeptCallSite& operator=(const KeptCallSite&) = delete;

 private:
  base::CodeLocation site_;
};

}  // namespace board
