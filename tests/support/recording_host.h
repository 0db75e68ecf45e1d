/*
 * Wraps the in-memory host so that a test can see which call sites reached input, output and
 * files. The two wrappers share the set `seen` and forward each call unchanged to the double
 * inside `fake`. They note the site before forwarding, so a call whose double throws is still
 * recorded. System, display and keyboard are handed out bare and leave no trace.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/procedure_level.h"
#include "host/host.h"
#include "testing/fake_host.h"

namespace testing_host {

// The in-memory host, noting the offset of the current call site whenever the
// program writes or reads a standard handle or opens, reads or closes a file.
class RecordingHost final : public host::Host {
 public:
  host::System& system() override { return fake.system_double; }
  host::StandardHandles& standard_handles() override { return standard_; }
  host::Files& files() override { return files_; }
  host::Display& OpenDisplay() override { return fake.display_double; }
  host::Keyboard& OpenKeyboard() override { return fake.keyboard_double; }

  // Must stay declared above the wrappers: members are built in declaration order, and the
  // wrappers take references into `fake` and to `seen`.
  FakeHost fake;
  // A set of bare offsets: a site reached many times appears once, and sites with equal offsets
  // share an entry.
  std::set<std::uint16_t> seen;

 private:
  class Handles final : public host::StandardHandles {
   public:
    Handles(host::StandardHandles& inner, std::set<std::uint16_t>& seen) : inner_(inner), seen_(seen) {}
    // The two terminal queries move no data and are forwarded without a note.
    bool OutputIsTerminal() override { return inner_.OutputIsTerminal(); }
    bool InputIsTerminal() override { return inner_.InputIsTerminal(); }
    void Write(std::string_view bytes) override {
      Note();
      inner_.Write(bytes);
    }
    void Flush() override {
      Note();
      inner_.Flush();
    }
    host::ByteEvent WaitForByte(const host::TerminalWait& wait) override {
      Note();
      return inner_.WaitForByte(wait);
    }

   private:
    void Note() { seen_.insert(base::CurrentCallSite().offset); }
    host::StandardHandles& inner_;
    std::set<std::uint16_t>& seen_;
  };

  class Files final : public host::Files {
   public:
    Files(host::Files& inner, std::set<std::uint16_t>& seen) : inner_(inner), seen_(seen) {}
    // Asking for the drive or directory touches no file, so neither call is noted.
    char CurrentDrive() override { return inner_.CurrentDrive(); }
    std::optional<std::string> CurrentDirectory(char drive) override { return inner_.CurrentDirectory(drive); }
    OpenResult OpenForReading(std::string_view path) override {
      Note();
      return inner_.OpenForReading(path);
    }
    ReadResult Read(int handle, std::span<std::uint8_t> into) override {
      Note();
      return inner_.Read(handle, into);
    }
    bool Close(int handle) override {
      Note();
      return inner_.Close(handle);
    }

   private:
    void Note() { seen_.insert(base::CurrentCallSite().offset); }
    host::Files& inner_;
    std::set<std::uint16_t>& seen_;
  };

  Handles standard_{fake.standard_double, seen};
  Files files_{fake.files_double, seen};
};

}  // namespace testing_host
