#pragma once

#include <cstdint>

#include "console/screen.h"
#include "host/standard_handles.h"

namespace console {

// Where written text goes, fixed at start: the screen, or standard output.
class OutputRoute {
 public:
  virtual ~OutputRoute() = default;
  virtual void Show(std::uint8_t code) = 0;
  virtual void EndLine() = 0;
  // The column the line-fit rule and the next-zone move test.
  virtual int Column() const = 0;
};

// Characters go into the display memory with the current attribute.
class ScreenRoute final : public OutputRoute {
 public:
  ScreenRoute(Screen& screen, const std::uint8_t& attribute) : screen_(screen), attribute_(attribute) {}
  void Show(std::uint8_t code) override { screen_.Show(code, attribute_); }
  void EndLine() override { screen_.EndLine(attribute_); }
  int Column() const override { return screen_.column(); }

 private:
  Screen& screen_;
  const std::uint8_t& attribute_;
};

// Every character one byte, every line end CR LF, its own output column; nothing
// wraps and the screen is not touched.
class StandardOutputRoute final : public OutputRoute {
 public:
  explicit StandardOutputRoute(host::StandardHandles& handles) : handles_(handles) {}
  void Show(std::uint8_t code) override {
    const char byte = static_cast<char>(code);
    handles_.Write(std::string_view(&byte, 1));
    ++column_;
  }
  void EndLine() override {
    handles_.Write("\r\n");
    column_ = 1;
  }
  int Column() const override { return column_; }

 private:
  host::StandardHandles& handles_;
  int column_ = 1;
};

}  // namespace console
