/*
 * Turns the argument list into one CommandLine: options to run with, a request for help or the
 * version, or a refusal with its message. ParseCommandLine walks the arguments once, from left to
 * right, and looks a name up first among the options that take a value and then among the plain
 * flags. The first refusal, --help or --version ends the walk, so their order on the line decides
 * which one wins.
 */
#include "frame/command_line.h"

#include "base/ascii.h"
#include "frame/plain_numbers.h"

namespace frame {
namespace {

constexpr std::string_view kSeeHelp = "; see 'qtboard --help'";

Refusal OptionRefusal(std::string_view what) {
  return Refusal{"qtboard: " + std::string(what) + std::string(kSeeHelp)};
}

Refusal BadValue(std::string_view option, std::string_view wanted, std::string_view value) {
  return OptionRefusal("option " + QuotedForMessage(option) + " takes " + std::string(wanted) + ", not " +
                       QuotedForMessage(value));
}

struct OptionWithValue {
  std::string_view name;
  std::string_view wanted;  // what the value is, for a message
};

// TakeValue has a branch by name for the first three, and what is left is read as minutes. A new
// entry needs its own branch there, or its value would be stored as time_left.
constexpr OptionWithValue kOptionsWithValues[] = {
    {"--door32", "a path"},
    {"--socket", "a descriptor number"},
    {"--emulation", "ansi or ascii"},
    {"--time-left", "a number of minutes such as 5 or 0.5"},
    {"--idle", "a number of minutes such as 5 or 0.5"},
};

// The match is exact, so "--Idle" or a shortened "--emu" is not found and ends up refused as an
// unknown option. The pointer refers to the constant table and stays valid.
const OptionWithValue* FindOptionWithValue(std::string_view name) {
  for (const OptionWithValue& option : kOptionsWithValues) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Stores the value; a refusal when it is not one the option takes.
std::optional<Refusal> TakeValue(const OptionWithValue& option, std::string_view value, DoorOptions& options) {
  const auto refused = [&] { return BadValue(option.name, option.wanted, value); };
  if (option.name == "--door32") {
    if (value.empty()) return refused();
    options.door32_path = std::string(value);
  } else if (option.name == "--socket") {
    const std::optional<int> descriptor = ParseWholeNumber(value);
    if (!descriptor) return refused();
    options.socket = descriptor;
  } else if (option.name == "--emulation") {
    // Upper-casing first lets "ansi", "Ansi" and "ANSI" all pass.
    const std::string upper = base::ToUpper(value);
    if (upper == "ANSI") {
      options.emulation = host::Emulation::kAnsi;
    } else if (upper == "ASCII") {
      options.emulation = host::Emulation::kAscii;
    } else {
      return refused();
    }
  } else {
    const std::optional<std::chrono::milliseconds> minutes = ParseMinutes(value);
    if (!minutes) return refused();
    (option.name == "--idle" ? options.idle : options.time_left) = minutes;
  }
  return std::nullopt;
}

// Starts from empty options, so whatever was stored before the refusal is dropped.
CommandLine Refused(Refusal refusal) { return CommandLine{CommandLine::Action::kRefuse, {}, std::move(refusal)}; }

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Nothing after "--" is looked at, even if it starts with a dash.
    if (argument == "--") break;
    if (!argument.starts_with('-') || argument == "-") continue;

    const std::size_t equals = argument.find('=');
    // Without "=", find gives npos and substr then takes the whole argument as the name.
    const std::string_view name = argument.substr(0, equals);
    const std::optional<std::string_view> attached =
        equals == std::string_view::npos ? std::nullopt : std::optional(argument.substr(equals + 1));

    if (const OptionWithValue* option = FindOptionWithValue(name)) {
      std::string_view value;
      // "--idle=5" and "--idle 5" give the same value. An attached value may be empty: "--door32="
      // reaches TakeValue with "" and is refused there, without taking the next argument.
      if (attached) {
        value = *attached;
      } else if (i + 1 < arguments.size()) {
        // Moves i on so that the value is not read again as an argument. It is taken even when it
        // looks like an option: "--door32 --telnet" makes "--telnet" the path.
        value = arguments[++i];
      } else {
        return Refused(OptionRefusal("option " + QuotedForMessage(name) + " needs " + std::string(option->wanted)));
      }
      // A repeated option overwrites the earlier value, so "--idle 5 --idle 10" keeps 10.
      if (std::optional<Refusal> refusal = TakeValue(*option, value, parsed.options)) return Refused(*refusal);
      continue;
    }

    const bool is_flag = name == "--help" || name == "--version" || name == "--telnet" || name == "--watch";
    // Comes before the test for an attached value, so "--foo=1" is reported as unknown and not as
    // taking no value.
    if (!is_flag) return Refused(OptionRefusal("unknown option " + QuotedForMessage(name)));
    if (attached) return Refused(OptionRefusal("option " + QuotedForMessage(name) + " takes no value"));
    if (name == "--help") return CommandLine{CommandLine::Action::kShowHelp, {}, {}};
    if (name == "--version") return CommandLine{CommandLine::Action::kShowVersion, {}, {}};
    (name == "--telnet" ? parsed.options.telnet : parsed.options.watch) = true;
  }
  return parsed;
}

std::string UsageText() {
  return "Usage: qtboard [OPTION]... [ARGUMENT]...\n"
         "Shows the latest quotes of the six series files in the working directory on\n"
         "one board and waits for Q.\n"
         "\n"
         "  --door32 PATH        take the caller's connection and time from the DOOR32.SYS\n"
         "                       drop file PATH\n"
         "  --socket FD          the caller's connection is the inherited socket FD\n"
         "  --telnet             the connection speaks telnet\n"
         "  --emulation ansi|ascii\n"
         "                       draw the board in ANSI colour, or as plain text\n"
         "  --time-left MINUTES  end when the caller's time is up\n"
         "  --idle MINUTES       end after MINUTES without a key\n"
         "  --watch              show new quotes when the series files change\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "MINUTES may have a fraction, such as 0.5. Options override the lines of the\n"
         "drop file. Other arguments, such as a node number, are passed over.\n";
}

// QTBOARD_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
std::string VersionText() { return "qtboard " QTBOARD_VERSION "\n"; }

}  // namespace frame
