#pragma once

#include <string>

#include "base/scoped_fd.h"
#include "quibop/component.h"

/// An extension library held open from its check to its load, so that a file renamed over its path meanwhile
/// is told apart from the one that was checked.
class CheckedLibrary {
 public:
  /// False unless `path` names a regular file, or a link to one.
  bool Open(const std::string& path);
  /// Reads the opened file, whatever has been renamed over its path since.
  std::string descriptor_path() const;
  /// The real name of the library's folder and the library's own name in it, links left as they are: the
  /// loader finds what the library needs beside the name it was given, as `$ORIGIN` has always meant, and
  /// reports name the library by its folder.
  const std::string& load_path() const { return load_path_; }
  /// Whether the loaded object behind `module` was loaded by the library's own load path, by whichever
  /// spelling of its folder, rather than found through the file that is now at that path.
  bool IsNamedAs(HMODULE module) const;
  /// Whether the loaded object behind `module` was mapped from the opened file.
  bool IsMappedAs(HMODULE module) const;

 private:
  base::ScopedFd file_;
  std::string load_path_;
};
