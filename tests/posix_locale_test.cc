// Which way code page 437 goes out in each kind of locale.
#include "host/posix_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_directory.h"

namespace {

using host::CharacterEncoding;

// Each row is tried through LC_ALL, which outranks LC_CTYPE and LANG, so the settings of whoever
// runs the test don't matter.
TEST(LocaleEncoding, UnicodeInUtf8TheCodesThemselvesForAPcCallerElseTheLocalesOwnCharset) {
  testing_host::TempDirectory locales;
  for (const char* charset : {"IBM437", "ISO-8859-1"}) {
    const std::filesystem::path made = locales.path() / (std::string("en_US.") + charset);
    std::system(("localedef -i en_US -f " + std::string(charset) + " '" + made.string() + "' >/dev/null 2>&1").c_str());
    // The exit status of localedef is not looked at; this file tells whether the locale was made.
    ASSERT_TRUE(std::filesystem::exists(made / "LC_CTYPE")) << charset;
  }
  setenv("LOCPATH", locales.path().c_str(), 1);
  const struct {
    const char* locale;
    CharacterEncoding encoding;
  } cases[] = {{"C.UTF-8", CharacterEncoding::kUtf8},
               {"C", CharacterEncoding::kCodePage437},
               {"POSIX", CharacterEncoding::kCodePage437},
               {"en_US.IBM437", CharacterEncoding::kCodePage437},
               {"en_US.ISO-8859-1", CharacterEncoding::kLocale}};
  for (const auto& [locale, encoding] : cases) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(host::LocaleEncoding(), encoding) << locale;
  }

  // Latin-1 has the accented letters but no lines.
  setenv("LC_ALL", "en_US.ISO-8859-1", 1);
  // In code page 437, 0x82 is é and 0xF8 the degree sign, which Latin-1 has at 0xE9 and 0xB0; 0xC4
  // is a horizontal line, so its entry is empty.
  const std::vector<std::string> bytes = host::CodePage437InLocale();
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes['A'], "A");
  EXPECT_EQ(bytes[0x82], "\xE9");
  EXPECT_EQ(bytes[0xF8], "\xB0");
  EXPECT_EQ(bytes[0xC4], "");
  // The made locales go away with the temporary directory, so later tests in this process must not
  // depend on them.
  unsetenv("LOCPATH");
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_CTYPE, "");
}

}  // namespace
