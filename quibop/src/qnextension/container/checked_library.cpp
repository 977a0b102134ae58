#include "qnextension/container/checked_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

struct MappedFile {
  unsigned device_major = 0;
  unsigned device_minor = 0;
  unsigned long long inode = 0;
  std::string path;

  bool IsFile(const struct stat& status) const {
    return device_major == major(status.st_dev) && device_minor == minor(status.st_dev) &&
           inode == status.st_ino;
  }
  bool operator==(const MappedFile& other) const {
    return device_major == other.device_major && device_minor == other.device_minor && inode == other.inode &&
           path == other.path;
  }
};

// The list is sorted by address and is read only as far as the address: a host with many mappings would
// otherwise pay for all of them at each load.
std::optional<MappedFile> FileMappedAt(const void* address) {
  const auto wanted = reinterpret_cast<unsigned long long>(address);
  const base::ScopedFd list(::open("/proc/self/maps", O_RDONLY | O_CLOEXEC));
  std::string pending;
  char buffer[4096];
  for (ssize_t length; list.is_valid() && (length = ::read(list.get(), buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, static_cast<size_t>(length));
    size_t begin = 0;
    for (size_t end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1) {
      char* rest = nullptr;
      const unsigned long long start = std::strtoull(pending.c_str() + begin, &rest, 16);
      if (start > wanted || *rest != '-') return std::nullopt;
      if (std::strtoull(rest + 1, &rest, 16) <= wanted) continue;
      const std::string line(static_cast<const char*>(rest), pending.c_str() + end);
      MappedFile file;
      int path_at = 0;
      if (std::sscanf(line.c_str(), " %*s %*s %x:%x %llu %n", &file.device_major, &file.device_minor,
                      &file.inode, &path_at) < 3 ||
          file.inode == 0) {
        return std::nullopt;
      }
      file.path = line.substr(static_cast<size_t>(path_at));
      return file;
    }
    pending.erase(0, begin);
  }
  return std::nullopt;
}

// The real name of the folder and the library's own name in it, as the loader is handed it.
std::optional<std::string> LoadPathOf(const std::string& path) {
  const std::filesystem::path given(path);
  const std::string folder = given.has_parent_path() ? given.parent_path().string() : ".";
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
  if (!resolved || !given.has_filename()) return std::nullopt;
  return (std::filesystem::path(resolved.get()) / given.filename()).string();
}

/// A private, read-only view of a file's first page.
class Probe {
 public:
  explicit Probe(int fd)
      : size_(static_cast<size_t>(::sysconf(_SC_PAGESIZE))),
        address_(::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0)) {}
  ~Probe() {
    if (mapped()) ::munmap(address_, size_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool mapped() const { return address_ != MAP_FAILED; }
  const void* address() const { return address_; }

 private:
  size_t size_;
  void* address_;
};

}  // namespace

bool CheckedLibrary::Open(const std::string& path) {
  std::optional<std::string> load_path = LoadPathOf(path);
  if (!load_path) return false;
  // Not blocking: a pipe planted in the library's place is refused below instead of waited on.
  base::ScopedFd file(::open(load_path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!file.is_valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  file_ = std::move(file);
  load_path_ = std::move(*load_path);
  return true;
}

std::string CheckedLibrary::descriptor_path() const {
  return file_.is_valid() ? "/proc/self/fd/" + std::to_string(file_.get()) : std::string();
}

bool CheckedLibrary::IsNamedAs(HMODULE module) const {
  link_map* object = nullptr;
  if (::dlinfo(module, RTLD_DI_LINKMAP, &object) != 0 || !object || !object->l_name) {
    ::dlerror();
    return false;
  }
  return LoadPathOf(object->l_name) == load_path_;
}

bool CheckedLibrary::IsMappedAs(HMODULE module) const {
  link_map* object = nullptr;
  if (!file_.is_valid() || ::dlinfo(module, RTLD_DI_LINKMAP, &object) != 0 || !object || !object->l_ld) {
    return false;
  }
  const std::optional<MappedFile> loaded = FileMappedAt(object->l_ld);
  struct stat status {};
  if (!loaded || ::fstat(file_.get(), &status) != 0) return false;
  if (loaded->IsFile(status)) return true;
  // Btrfs names every mapped file by the device of the whole file system, not by its subvolume's as fstat
  // does, so files of two subvolumes may share a device and inode there: the checked file is mapped too, to
  // be named as the kernel names mappings, path included.
  const Probe checked(file_.get());
  return checked.mapped() && FileMappedAt(checked.address()) == loaded;
}
