#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// Dotted unsigned numbers, such as "2.25.0".
class Version {
 public:
  Version() = default;
  explicit Version(std::string_view text);

  bool IsValid() const { return !components_.empty(); }
  /// -1, 0 or 1. Missing components count as zero, so "1.0" equals "1".
  int CompareTo(const Version& other) const;
  /// Empty for an invalid version.
  std::string GetString() const;

 private:
  std::vector<uint32_t> components_;
};

}  // namespace base
