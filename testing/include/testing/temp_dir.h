#pragma once

#include <string>
#include <string_view>

#include "base/file_path.h"

namespace test_support {

/// A private folder that is deleted with all it holds. Failures throw.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const base::FilePath& path() const { return path_; }
  base::FilePath Path(std::string_view relative) const { return path_.Append(relative); }
  /// Makes missing folders too.
  base::FilePath Write(std::string_view relative, std::string_view contents) const;
  /// Empty for a missing file.
  std::string Read(std::string_view relative) const;

 private:
  base::FilePath path_;
};

}  // namespace test_support
