/*
 * Asks the C library which charset the user's locale has and turns the answer into an encoding
 * choice or a table for code page 437. LC_CTYPE is set from the environment first, as nl_langinfo
 * and wcrtomb go by the locale in force; that setting is process-wide and stays.
 */
#include "host/posix_locale.h"

#include <langinfo.h>

#include <cctype>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "host/code_page_437.h"

namespace host {
namespace {

// The charset's name with case, hyphens and underscores left out: "utf8", "iso88591".
std::string CharsetName() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  std::string name;
  for (const char* c = codeset == nullptr ? "" : codeset; *c != '\0'; ++c) {
    if (*c == '-' || *c == '_') continue;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
  }
  return name;
}

}  // namespace

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

CharacterEncoding LocaleEncoding() {
  const std::string name = CharsetName();
  if (name == "utf8") return CharacterEncoding::kUtf8;
  // CharsetName keeps the dot: ANSI_X3.4-1968 becomes ansix3.41968.
  for (const char* pc : {"ansix3.41968", "ascii", "usascii", "ibm437", "cp437", "437"}) {
    if (name == pc) return CharacterEncoding::kCodePage437;
  }
  return CharacterEncoding::kLocale;
}

std::vector<std::string> CodePage437InLocale() {
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> bytes(256);
  for (int code = 0; code < 256; ++code) {
    const char32_t character = CodePage437ToUnicode(static_cast<std::uint8_t>(code));
    char buffer[MB_LEN_MAX];
    // A fresh state for each code, so that no character's bytes depend on the one before.
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(character), &state);
    // As a size_t, -1 is the largest value, so it must be ruled out before the result serves as a
    // length.
    if (length != static_cast<std::size_t>(-1)) bytes[static_cast<std::size_t>(code)].assign(buffer, length);
  }
  return bytes;
}

}  // namespace host
