/*
 * Finds the text for a run-time error number by binary search in a constant table. The table has
 * to stay in ascending order of its error numbers, which is checked when the program is built, and
 * a number without an entry gets a fixed text instead of a failure. The views returned point at
 * string literals and stay valid for the whole run.
 */
#include "frame/message_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/error_number.h"

namespace frame {
namespace {

using base::ErrorNumber;

// A new entry goes in at its place by number, and the count has to grow with it; more entries than
// the count do not compile.
constexpr std::array<std::pair<ErrorNumber, std::string_view>, 43> kMessages{{
    {ErrorNumber::kSyntaxError, "Syntax error"},
    {ErrorNumber::kReturnWithoutGosub, "RETURN without GOSUB"},
    {ErrorNumber::kOutOfData, "Out of DATA"},
    {ErrorNumber::kIllegalFunctionCall, "Illegal function call"},
    {ErrorNumber::kOverflow, "Overflow"},
    {ErrorNumber::kOutOfMemory, "Out of memory"},
    {ErrorNumber::kSubscriptOutOfRange, "Subscript out of range"},
    {ErrorNumber::kDuplicateDefinition, "Duplicate definition"},
    {ErrorNumber::kDivisionByZero, "Division by zero"},
    {ErrorNumber::kTypeMismatch, "Type mismatch"},
    {ErrorNumber::kOutOfStringSpace, "Out of string space"},
    {ErrorNumber::kStringFormulaTooComplex, "String formula too complex"},
    {ErrorNumber::kNoResume, "No RESUME"},
    {ErrorNumber::kResumeWithoutError, "RESUME without error"},
    {ErrorNumber::kDeviceTimeout, "Device timeout"},
    {ErrorNumber::kDeviceFault, "Device fault"},
    {ErrorNumber::kOutOfPaper, "Out of paper"},
    {ErrorNumber::kCaseElseExpected, "CASE ELSE expected"},
    {ErrorNumber::kVariableRequired, "Variable required"},
    {ErrorNumber::kFieldOverflow, "FIELD overflow"},
    {ErrorNumber::kInternalError, "Internal error"},
    {ErrorNumber::kBadFileNameOrNumber, "Bad file name or number"},
    {ErrorNumber::kFileNotFound, "File not found"},
    {ErrorNumber::kBadFileMode, "Bad file mode"},
    {ErrorNumber::kFileAlreadyOpen, "File already open"},
    {ErrorNumber::kFieldStatementActive, "FIELD statement active"},
    {ErrorNumber::kDeviceIoError, "Device I/O error"},
    {ErrorNumber::kFileAlreadyExists, "File already exists"},
    {ErrorNumber::kBadRecordLength, "Bad record length"},
    {ErrorNumber::kDiskFull, "Disk full"},
    {ErrorNumber::kInputPastEndOfFile, "Input past end of file"},
    {ErrorNumber::kBadRecordNumber, "Bad record number"},
    {ErrorNumber::kBadFileName, "Bad file name"},
    {ErrorNumber::kTooManyFiles, "Too many files"},
    {ErrorNumber::kDeviceUnavailable, "Device unavailable"},
    {ErrorNumber::kCommunicationBufferOverflow, "Communication-buffer overflow"},
    {ErrorNumber::kPermissionDenied, "Permission denied"},
    {ErrorNumber::kDiskNotReady, "Disk not ready"},
    {ErrorNumber::kDiskMediaError, "Disk-media error"},
    {ErrorNumber::kAdvancedFeatureUnavailable, "Advanced feature unavailable"},
    {ErrorNumber::kRenameAcrossDisks, "Rename across disks"},
    {ErrorNumber::kPathFileAccessError, "Path/File access error"},
    {ErrorNumber::kPathNotFound, "Path not found"},
}};

// Pairs compare by error number first and by text second, so this guards the order that the search
// relies on. Two entries with the same number and ascending texts would pass, and the lookup would
// give the first.
static_assert(std::is_sorted(kMessages.begin(), kMessages.end()));

}  // namespace

std::string_view MessageText(int number) {
  // Stops at the first entry not below number. For a number in a gap that is the next higher
  // entry, and past the last one it is end(), so both are ruled out before the text is used.
  const auto found = std::lower_bound(kMessages.begin(), kMessages.end(), number,
                                      [](const auto& entry, int n) { return base::NumberOf(entry.first) < n; });
  if (found != kMessages.end() && base::NumberOf(found->first) == number) return found->second;
  return "Unprintable error";
}

}  // namespace frame
