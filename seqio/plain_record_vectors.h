#pragma once

#include <cstddef>
#include <string_view>

// The vector forms of the scan for plain records, where the compiler targets a
// processor with SSE2; AVX2 is taken where the processor has it.
#if defined(__SSE2__) && defined(__GNUC__)
#define QTBOARD_PLAIN_VECTORS 1

namespace seqio::plain_vectors {

bool ProcessorHasAvx2();

// SupersededPlainRecordsLength 16 and 32 bytes at a time; `fields` above 0, and
// the AVX2 form only where the processor has it.
std::size_t SupersededLengthSse2(std::string_view bytes, int fields);
std::size_t SupersededLengthAvx2(std::string_view bytes, int fields);

}  // namespace seqio::plain_vectors

#endif
