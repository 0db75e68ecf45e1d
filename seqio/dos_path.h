#pragma once

#include <string>
#include <string_view>

#include "host/files.h"

namespace seqio {

// A name such as "COM1:" or "lpt2:X" that names one of the system's devices.
bool NamesDevice(std::string_view name);

// The full, upper-cased DOS path of a file name, such as "C:\DATA\SP.ASC", with
// "." and ".." resolved. Error 64 when the name forms no valid path, 68 when its
// drive has no current directory.
std::string FullDosPath(std::string_view name, host::Files& dos);

}  // namespace seqio
