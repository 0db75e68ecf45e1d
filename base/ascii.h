#pragma once

#include <string>
#include <string_view>

namespace base {

// a-z become A-Z; every other byte, codes from 128 up included, stays.
constexpr char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string ToUpper(std::string_view text);

}  // namespace base
