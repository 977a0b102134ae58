#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "base/file_util.h"
#include "base/scoped_fd.h"
#include "patchcore/os.h"
#include "patchcore/utils.h"

namespace os {
namespace {

// Qt reads an empty folder name as the current folder.
bool NamesNothing(const char* path) { return !path || !*path; }

}  // namespace

bool DeleteFile(const char* path) { return !NamesNothing(path) && QFile::remove(QString::fromUtf8(path)); }

bool DeleteDir(const char* path) {
  return !NamesNothing(path) && QDir(QString::fromUtf8(path)).removeRecursively();
}

bool DirExist(const char* path) { return !NamesNothing(path) && QDir(QString::fromUtf8(path)).exists(); }

bool FileExist(const char* path) { return QFile::exists(QString::fromUtf8(path)); }

int64_t GetFileSize(const char* path) { return QFileInfo(QString::fromUtf8(path)).size(); }

bool CopyFile(const char* source, const char* destination, bool fail_if_exists) {
  if (fail_if_exists && FileExist(destination)) return false;
  return QFile::copy(QString::fromUtf8(source), QString::fromUtf8(destination));
}

bool ForceCreateDir(const char* path) {
  const QString full = QString::fromUtf8(path);
  const QString folder = full.left(full.lastIndexOf('/'));
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  if (!QFile::exists(full)) QFile(full).open(QIODevice::ReadWrite | QIODevice::Text);
  return QFile::exists(full);
}

bool CheckHasWritePrivileges(const std::string& directory) {
  constexpr std::string_view kContents = "hello";
  if (directory.empty()) return false;

  // Made anew and exclusively, so that a link planted under this name is never followed.
  const std::string probe = directory + "/FD8F195D_8AAD_4613_A0C9_627DD9419007.txt";
  ::unlink(probe.c_str());
  const base::ScopedFd file(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file.is_valid()) return false;
  const bool writable = base::WriteFileDescriptor(file.get(), kContents) &&
                        Utils::ReadFileText(probe.c_str(), 1024) == kContents;
  ::unlink(probe.c_str());
  return writable;
}

}  // namespace os
