#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "base_view/utility/singleton.h"

namespace client_mirel {

/// The string table: a JSON object from key to UTF-8 text, supplied by the host. UI thread only.
class I18NManager : public utility::Singleton<I18NManager> {
 public:
  I18NManager();
  ~I18NManager();

  /// Replaces the table. False, and the old table stays, when the file is missing or not JSON.
  bool Initialize(const std::string& path);

  /// The key itself when the table has no text for it. An empty text counts as a text.
  std::string GetLocalizedString(const std::string& key) const;
  /// The same UTF-8 text; nothing is widened.
  std::string GetLocalizedWString(const std::string& key) const { return GetLocalizedString(key); }

  /// The bytes after any byte-order mark, followed by a NUL; they are echoed to standard output.
  /// Empty when the file cannot be opened.
  static std::string readFile(const std::string& path);
  /// The executable's folder; empty when unknown.
  static std::string GetModuleDir();

 private:
  std::unique_ptr<nlohmann::json> table_;
};

}  // namespace client_mirel
