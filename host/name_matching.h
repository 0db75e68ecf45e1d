#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Whether a host name stands for an upper-cased DOS name component: equal once a
// to z are taken as A to Z, every other byte as it is.
bool StandsForDosName(std::string_view host_name, std::string_view dos_name);

// Picks the host name that an upper-cased DOS name component stands for on a host
// whose names are case-sensitive: a name equal without regard to ASCII case, the
// one written exactly in upper case if there is one, else the first in byte order,
// so the same directory always gives the same choice.
class NameMatch {
 public:
  explicit NameMatch(std::string_view dos_name) : dos_name_(dos_name) {}

  void Consider(std::string_view host_name);
  const std::optional<std::string>& chosen() const { return chosen_; }

 private:
  bool Matches(std::string_view host_name) const;

  std::string dos_name_;
  std::optional<std::string> chosen_;
  bool chosen_is_exact_ = false;
};

}  // namespace host
