#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "frame/refusal.h"

namespace frame {

// A DOOR32.SYS drop file: eleven lines, each ended by CR LF or LF. The door uses
// lines 1, 2, 9 and 10; the others are kept as written (spaces at the ends cut).
struct Door32DropFile {
  enum class CommType { kLocal = 0, kSerial = 1, kTelnet = 2 };

  std::string path;                       // as given, for messages about the file
  CommType comm_type = CommType::kLocal;  // line 1
  int handle = -1;                        // line 2: the inherited descriptor; only read for kSerial and kTelnet
  std::string baud_rate;                  // line 3
  std::string host_name;                  // line 4: the BBS software
  std::string user_record;                // line 5
  std::string real_name;                  // line 6
  std::string alias;                      // line 7
  std::string security_level;             // line 8
  std::chrono::milliseconds time_left{};  // line 9, written in whole minutes
  int emulation = 0;                      // line 10: 0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 Max Graphics
  std::string node;                       // line 11

  // 1 and above understand ANSI.
  bool understands_ansi() const { return emulation >= 1; }
};

// The line of a DOOR32.SYS, for messages: "line 2 (comm or socket handle)".
std::string Door32LineName(int line);

// `bytes` are the file's contents. Lines after the eleventh are passed over.
std::variant<Door32DropFile, Refusal> ParseDoor32DropFile(std::string_view path, std::string_view bytes);

// The file could not be read at all; `failure` says why.
Refusal Door32Unreadable(std::string_view path, std::string_view failure);

}  // namespace frame
