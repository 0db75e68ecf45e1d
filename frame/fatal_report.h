#pragma once

#include <string>

#include "base/run_time_error.h"

namespace frame {

// The report line between its two line breaks: CR LF, the message, the module and
// the code location, CR LF.
std::string FatalReport(const base::RunTimeError& error);

}  // namespace frame
