#pragma once

#include <string>
#include <vector>

#include "host/terminal_capabilities.h"

namespace host {

// Whether the locale the user chose (LC_ALL, LC_CTYPE, LANG) encodes text as UTF-8.
bool LocaleIsUtf8();

// How a terminal in the user's locale takes code page 437: UTF-8 in a UTF-8
// locale; the codes themselves where the charset is ASCII (C, POSIX) or code
// page 437, as a caller of a PC door expects; any other charset (ISO-8859-1 and
// the like) as that charset writes each character.
CharacterEncoding LocaleEncoding();

// Each of the 256 code page 437 codes as the locale's charset writes its
// character; empty where the charset has none.
std::vector<std::string> CodePage437InLocale();

}  // namespace host
