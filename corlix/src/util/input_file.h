#pragma once

#include <cstdint>
#include <ctime>

#include "base/file_path.h"
#include "base/scoped_fd.h"

namespace Biz {

/// A regular file, open for reading, and its facts at the time of opening.
class InputFile {
 public:
  explicit InputFile(const base::FilePath& path);

  /// False for anything but a readable regular file.
  bool is_open() const { return file_.is_valid(); }
  int64_t size() const { return size_; }
  std::time_t modified() const { return modified_; }
  /// Never after modified(), which also stands in where the file system keeps no birth time.
  std::time_t created() const { return created_; }

  /// Fewer than `count` bytes come only at the end of the file or on an error.
  int64_t Read(int64_t offset, char* buffer, int64_t count) const;

 private:
  base::ScopedFd file_;
  int64_t size_ = 0;
  std::time_t modified_ = 0;
  std::time_t created_ = 0;
};

}  // namespace Biz
