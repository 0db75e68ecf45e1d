#pragma once

#include <string>

#include "frame/run_time_error.h"

namespace frame {

// The report line between its two line breaks: CR LF, the message, the module and
// the code location, CR LF.
std::string FatalReport(const RunTimeError& error);

}  // namespace frame
