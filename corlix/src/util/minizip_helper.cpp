#include "util/minizip_helper.h"

#include <fcntl.h>
#include <zip.h>

#include <algorithm>
#include <vector>

#include "base/file_util.h"
#include "base/strings.h"
#include "base/utf.h"
#include "util/input_file.h"

namespace Biz {
namespace {

constexpr int64_t kBlockBytes = 256 << 10;
constexpr int64_t kZip64Bytes = 0xffffffff;
constexpr uLong kUtf8NameFlag = 1 << 11;

int OpenEntry(zipFile archive, const std::string& name, const InputFile& file) {
  const std::time_t modified = file.modified();
  std::tm local{};
  ::localtime_r(&modified, &local);
  zip_fileinfo info{};
  info.tmz_date.tm_sec = local.tm_sec;
  info.tmz_date.tm_min = local.tm_min;
  info.tmz_date.tm_hour = local.tm_hour;
  info.tmz_date.tm_mday = local.tm_mday;
  info.tmz_date.tm_mon = local.tm_mon;
  info.tmz_date.tm_year = std::max(local.tm_year + 1900, 1980);  // The format knows no earlier year.
  return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION, /*raw=*/0, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY,
                                 /*password=*/nullptr, 0, /*versionMadeBy=*/0,
                                 base::IsStringUTF8(name) ? kUtf8NameFlag : 0, file.size() >= kZip64Bytes);
}

}  // namespace

bool MinizipHelper::CreateZipFile(const std::string& path) {
  if (archive_) return false;
  // Made here for its mode: the archive holds audit records, whose own files are private.
  ::unlink(path.c_str());
  if (!base::ScopedFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)).is_valid())
    return false;
  archive_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  folder_ = base::FilePath(path).DirName();
  damaged_ = false;
  return archive_ != nullptr;
}

bool MinizipHelper::AddFileToZip(const std::string& path) {
  const InputFile file{base::FilePath(path)};
  if (!archive_ || damaged_ || !file.is_open() || !Wrote(OpenEntry(archive_, EntryName(path), file)))
    return false;

  // A live log keeps growing, so the entry ends at the size that the file had when it was opened.
  std::vector<char> block(kBlockBytes);
  int64_t offset = 0;
  while (const int64_t count = file.Read(offset, block.data(), std::min(kBlockBytes, file.size() - offset))) {
    if (!Wrote(zipWriteInFileInZip(archive_, block.data(), static_cast<unsigned>(count)))) break;
    offset += count;
  }
  return Wrote(zipCloseFileInZip(archive_)) && offset == file.size();
}

bool MinizipHelper::CloseZipFile() {
  return archive_ && Wrote(zipClose(std::exchange(archive_, nullptr), nullptr));
}

std::string MinizipHelper::EntryName(const std::string& path) const {
  const std::string prefix = folder_.value() + '/';
  return base::StartsWith(path, prefix) ? path.substr(prefix.size())
                                        : base::FilePath(path).BaseName().value();
}

bool MinizipHelper::Wrote(int result) {
  damaged_ |= result != ZIP_OK;
  return !damaged_;
}

}  // namespace Biz
