#include "base/file_path.h"

namespace base {

bool FilePath::ReferencesParent() const { return ('/' + path_ + '/').find("/../") != std::string::npos; }

FilePath FilePath::Append(std::string_view component) const {
  if (path_.empty() || (path_ == "." && !component.empty())) return FilePath(std::string(component));
  std::string joined = StripTrailingSeparators().path_;
  while (!component.empty() && component.front() == '/') component.remove_prefix(1);
  if (!component.empty() && joined.back() != '/') joined += '/';
  joined += component;
  return FilePath(std::move(joined));
}

FilePath FilePath::StripTrailingSeparators() const {
  std::string stripped = path_;
  while (stripped.size() > 1 && stripped.back() == '/') stripped.pop_back();
  return FilePath(std::move(stripped));
}

FilePath FilePath::DirName() const {
  const std::string stripped = StripTrailingSeparators().path_;
  const size_t separator = stripped.rfind('/');
  if (separator == std::string::npos) return FilePath(".");
  return FilePath(stripped.substr(0, separator + 1)).StripTrailingSeparators();
}

FilePath FilePath::BaseName() const {
  const FilePath stripped = StripTrailingSeparators();
  const size_t separator = stripped.path_.rfind('/');
  if (separator == std::string::npos || stripped.path_.size() == 1) return stripped;
  return FilePath(stripped.path_.substr(separator + 1));
}

std::string FilePath::Extension() const {
  const std::string name = BaseName().path_;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name == "." || name == "..") return {};
  return name.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  if (Extension().empty()) return *this;
  return FilePath(path_.substr(0, path_.rfind('.')));
}

}  // namespace base
