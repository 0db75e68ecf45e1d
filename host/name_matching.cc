/*
 * Compares host names with a DOS name and keeps the best candidate offered so far, so the order of
 * Consider calls does not alter the choice.
 */
#include "host/name_matching.h"

#include <algorithm>

namespace host {
namespace {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool StandsForDosName(std::string_view host_name, std::string_view dos_name) {
  // The sizes are compared first because std::equal reads as many bytes of dos_name as host_name
  // has.
  return host_name.size() == dos_name.size() && std::equal(host_name.begin(), host_name.end(), dos_name.begin(),
                                                           [](char host, char dos) { return UpperCase(host) == dos; });
}

void NameMatch::Consider(std::string_view host_name) {
  if (chosen_is_exact_ || !Matches(host_name)) return;
  if (host_name == dos_name_) {
    chosen_ = std::string(host_name);
    chosen_is_exact_ = true;
  } else if (!chosen_ || host_name < *chosen_) {
    chosen_ = std::string(host_name);
  }
}

bool NameMatch::Matches(std::string_view host_name) const { return StandsForDosName(host_name, dos_name_); }

}  // namespace host
