#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The Unicode character that code page 437 shows for `code` (code 0 shows blank).
char32_t CodePage437ToUnicode(std::uint8_t code);

// The code page 437 code that shows `character`, if it has one.
std::optional<std::uint8_t> UnicodeToCodePage437(char32_t character);

// Appends `character` as UTF-8.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace host
