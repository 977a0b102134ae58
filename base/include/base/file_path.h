#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace base {

/// A path as bytes. It crosses exported interfaces, so its one member is part of the binary contract.
class FilePath {
 public:
  FilePath() = default;
  explicit FilePath(std::string path) : path_(std::move(path)) {}

  const std::string& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  bool IsAbsolute() const { return !path_.empty() && path_.front() == '/'; }
  /// True when one of the components is "..".
  bool ReferencesParent() const;

  /// Joins with exactly one separator. An empty path or component adds none, and "." is dropped.
  [[nodiscard]] FilePath Append(std::string_view component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const { return Append(component.path_); }
  [[nodiscard]] FilePath StripTrailingSeparators() const;
  /// "." for a bare file name.
  [[nodiscard]] FilePath DirName() const;
  [[nodiscard]] FilePath BaseName() const;
  /// The base name from its last dot on, or an empty text.
  std::string Extension() const;
  [[nodiscard]] FilePath RemoveExtension() const;

  bool operator==(const FilePath& other) const { return path_ == other.path_; }
  bool operator!=(const FilePath& other) const { return path_ != other.path_; }
  bool operator<(const FilePath& other) const { return path_ < other.path_; }

 private:
  std::string path_;
};

}  // namespace base
