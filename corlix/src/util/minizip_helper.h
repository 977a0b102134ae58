#pragma once

#include <string>

#include "base/file_path.h"

namespace Biz {

/// Writes one ZIP archive, streaming each file.
class MinizipHelper {
 public:
  MinizipHelper() = default;
  MinizipHelper(const MinizipHelper&) = delete;
  MinizipHelper& operator=(const MinizipHelper&) = delete;
  ~MinizipHelper() { CloseZipFile(); }

  /// Replaces an old file; only the user can read the new one. False while an archive is open.
  bool CreateZipFile(const std::string& path);
  /// The entry is named by its path below the archive's folder, or else by its base name. A file that cannot
  /// be read gives false and leaves the archive valid.
  bool AddFileToZip(const std::string& path);
  /// False when any write since CreateZipFile has failed.
  bool CloseZipFile();

 private:
  std::string EntryName(const std::string& path) const;
  bool Wrote(int result);

  void* archive_ = nullptr;
  base::FilePath folder_;
  bool damaged_ = false;
};

}  // namespace Biz
