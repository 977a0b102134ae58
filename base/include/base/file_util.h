#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/file_path.h"

namespace base {

bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);
/// Makes missing parents too. True when the folder exists afterwards.
bool CreateDirectory(const FilePath& path);
/// True when nothing is at `path` afterwards.
bool DeleteFile(const FilePath& path, bool recursive = false);
/// The folder's direct entries, sorted; none when it cannot be read.
std::vector<FilePath> ListDirectory(const FilePath& path);

bool ReadFileToString(const FilePath& path, std::string* contents);
/// Writes a copy ".NAME.saving-XXXXXX" beside the file NAME and renames it, so that a crash leaves the old
/// contents or the new ones, then syncs the folder, so that a crash after success keeps the new ones. Removes
/// the copies of writers that died before their rename. Works on file systems without locks too. A file that
/// is there keeps its mode, narrowed to `mode`; a new one gets `mode` less the umask.
bool WriteFileAtomically(const FilePath& path, std::string_view contents, mode_t mode = 0644);
/// Removes the copies of `path` that writers which died before their rename left behind; a copy that a live
/// writer, of any process, still holds stays. Where the file system has no locks, only copies older than ten
/// minutes go. No other file is touched. For the loader of a file that WriteFileAtomically keeps.
void RemoveStaleTemporaries(const FilePath& path);
/// The same for the copies of every file of a folder.
void RemoveStaleTemporariesIn(const FilePath& folder);
/// Creates the file with `mode` when it is missing.
bool AppendToFile(const FilePath& path, std::string_view contents, mode_t mode = 0600);
/// Continues after short writes and signals.
bool WriteFileDescriptor(int fd, std::string_view contents);

/// $HOME, else the account's home folder, else "/tmp".
FilePath GetHomeDir();
/// Both are empty when the system does not tell.
FilePath GetExecutablePath();
FilePath GetExecutableDirectory();

}  // namespace base
