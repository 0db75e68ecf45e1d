#pragma once

namespace host {

// Whether the locale the user chose (LC_ALL, LC_CTYPE, LANG) encodes text as UTF-8.
bool LocaleIsUtf8();

}  // namespace host
