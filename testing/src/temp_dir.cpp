/*
 * Makes a uniquely named folder under the system's temporary directory, reads and writes files
 * below it, and deletes it in the destructor.
 */
#include "testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "base/file_util.h"

namespace test_support {

TempDir::TempDir() {
  std::string name = std::filesystem::temp_directory_path() / "sarvane-XXXXXX";
  // mkdtemp replaces the X's in `name` itself, so path_ is set only afterwards.
  if (!::mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
  path_ = base::FilePath(name);
}

TempDir::~TempDir() { base::DeleteFile(path_, /*recursive=*/true); }

base::FilePath TempDir::Write(std::string_view relative, std::string_view contents) const {
  const base::FilePath file = Path(relative);
  // AppendToFile adds to what exists, so the old file goes first and a second Write replaces the
  // first.
  if (!base::CreateDirectory(file.DirName()) || !base::DeleteFile(file) ||
      !base::AppendToFile(file, contents, 0644)) {
    throw std::runtime_error("cannot write " + file.value());
  }
  return file;
}

std::string TempDir::Read(std::string_view relative) const {
  std::string contents;
  base::ReadFileToString(Path(relative), &contents);
  return contents;
}

}  // namespace test_support
