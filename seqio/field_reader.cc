#include "seqio/field_reader.h"

#include <array>
#include <cstdint>

#include "seqio/field_cutter.h"

namespace seqio {
namespace {

enum class ByteRole : std::uint8_t {
  kText,
  kComma,
  kSpace,
  kCarriageReturn,
  kByteAtATime,  // LF and NUL: they make the cut depend on more than the field's bytes
};

constexpr std::array<ByteRole, 256> kByteRoles = [] {
  std::array<ByteRole, 256> roles{};
  roles[','] = ByteRole::kComma;
  roles[' '] = ByteRole::kSpace;
  roles['\r'] = ByteRole::kCarriageReturn;
  roles['\n'] = ByteRole::kByteAtATime;
  roles['\0'] = ByteRole::kByteAtATime;
  return roles;
}();

ByteRole RoleOf(char byte) { return kByteRoles[static_cast<std::uint8_t>(byte)]; }

bool EndsField(ByteRole role) {
  return role == ByteRole::kComma || role == ByteRole::kSpace || role == ByteRole::kCarriageReturn;
}

// The field ended at buffered byte `at`; that byte and whatever else belongs to
// its terminator are consumed.
void ConsumeTerminator(ReadBlock& block, std::size_t at, ByteRole role) {
  block.Consume(at + 1);
  if (role == ByteRole::kCarriageReturn) cutting::ConsumeLineFeed(block);
  if (role == ByteRole::kSpace) cutting::ConsumeSpaceTerminator(block);
}

}  // namespace

Conversion ReadField(ReadBlock& block, FieldText& field) {
  const std::string_view buffered = block.Buffered();
  std::size_t start = 0;
  while (start < buffered.size() && buffered[start] == ' ') ++start;
  if (start < buffered.size()) {
    const Conversion plain = ConvertPlainDecimal(buffered.substr(start));
    std::size_t end = static_cast<std::size_t>(plain.stopped - buffered.data());
    if (end < buffered.size() && EndsField(RoleOf(buffered[end]))) {
      ConsumeTerminator(block, end, RoleOf(buffered[end]));
      return plain;
    }
    while (end < buffered.size() && RoleOf(buffered[end]) == ByteRole::kText) ++end;
    if (end < buffered.size() && EndsField(RoleOf(buffered[end]))) {
      const Conversion any = ConvertField(buffered.substr(start, end - start));
      ConsumeTerminator(block, end, RoleOf(buffered[end]));
      return any;
    }
  }
  CutField(block, field);
  return ConvertField(field.view());
}

}  // namespace seqio
