#pragma once

#include <string_view>
#include <vector>

#include "base/file_path.h"
#include "base/scoped_fd.h"

namespace pendrel {

/// The rotating files of one folder. Not thread-safe.
class LogFiles {
 public:
  explicit LogFiles(const char* folder);

  bool is_open() const { return file_.is_valid(); }
  int descriptor() const { return file_.get(); }
  void Close() { file_.reset(); }

  void Append(std::string_view line);
  /// Oldest first.
  std::vector<base::FilePath> List() const;

 private:
  void StartFile();

  base::FilePath folder_;
  base::ScopedFd file_;
  size_t size_ = 0;
};

}  // namespace pendrel
