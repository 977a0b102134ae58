#pragma once

#include <string>

#include "base/scoped_fd.h"
#include "quibop/component.h"

/// An extension library held open from its check to its load, so that a file renamed over its path meanwhile
/// is told apart from the one that was checked.
class CheckedLibrary {
 public:
  /// False unless `path` names a regular file. Links are followed here only.
  bool Open(const std::string& path);
  /// Reads the opened file, whatever has been renamed over its path since.
  std::string descriptor_path() const;
  /// The path with every link resolved: the loader must know a library by it, so that what the library needs
  /// is found in its own folder and the library is named by it in reports.
  const std::string& real_path() const { return real_path_; }
  /// Whether the loaded object behind `module` was mapped from the opened file.
  bool IsMappedAs(HMODULE module) const;

 private:
  base::ScopedFd file_;
  std::string real_path_;
};
