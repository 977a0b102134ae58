/*
 * Loads a JSON string table and answers lookups from it. The file's text loses its byte-order
 * mark, is parsed without exceptions, and replaces the table only once parsing has succeeded. A
 * failed lookup is logged and gives back the key, so a caller still has something to display.
 */
#include "base_view/utility/i18n/i18n_manager.h"

#include <glog/logging.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "base/file_util.h"
#include "base/strings.h"

namespace client_mirel {
namespace {

constexpr std::string_view kByteOrderMarks[] = {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};

size_t ByteOrderMarkLength(std::string_view text) {
  for (const std::string_view mark : kByteOrderMarks) {
    if (base::StartsWith(text, mark)) return mark.size();
  }
  return 0;
}

}  // namespace

// The table starts as JSON null, in which `find` finds nothing, so lookups before loading return
// their keys.
I18NManager::I18NManager() : table_(std::make_unique<nlohmann::json>()) {}
// Defined here because deleting the table needs the complete JSON type, which the header only
// declares.
I18NManager::~I18NManager() = default;

bool I18NManager::Initialize(const std::string& path) {
  // An unreadable file arrives as empty text, which is discarded just like malformed JSON.
  auto parsed = nlohmann::json::parse(readFile(path), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    LOG(ERROR) << "[OrvisaUISDK][I18N] string table is missing or malformed: " << path;
    return false;
  }
  *table_ = std::move(parsed);
  return true;
}

std::string I18NManager::GetLocalizedString(const std::string& key) const {
  const auto entry = table_->find(key);
  if (entry == table_->end()) {
    LOG(INFO) << "[OrvisaUISDK][I18N] GetLocalizedString key doesn't exist";
    return key;
  }
  // An entry such as {"a": 5} gives back "a".
  if (!entry->is_string()) {
    LOG(INFO) << "[OrvisaUISDK][I18N] GetLocalizedString value is empty, key = " << key;
    return key;
  }
  return entry->get<std::string>();
}

std::string I18NManager::readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  text.erase(0, ByteOrderMarkLength(text));
  std::cout << text << std::endl;
  // The JSON parser takes a NUL as the end of its input, so this one does not spoil the parse.
  text.push_back('\0');
  return text;
}

std::string I18NManager::GetModuleDir() { return base::GetExecutableDirectory().value(); }

}  // namespace client_mirel
