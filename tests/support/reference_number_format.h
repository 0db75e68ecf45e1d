#pragma once

#include <string>
#include <string_view>

namespace reference {

// A slow, plain model of the two number forms for the differential tests: every
// Single is expanded into all of its decimal digits with string arithmetic, and
// the forms are built from those digits. It shares no code with console/.

// The free form of a finite value.
std::string FreeForm(float value);

// The pattern form of a finite value; `pattern` is "#...#.#...#".
std::string PatternForm(float value, std::string_view pattern);

}  // namespace reference
