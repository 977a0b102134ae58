#include "Utils/user_config.h"

#include <tinyxml2.h>

#include "Utils/SysInfo/system_info.h"
#include "base/file_util.h"

namespace {

// The backslash is part of the name of the files that users already have.
constexpr char kFileName[] = "\\app_cfg.xml";
constexpr char kRootName[] = "Config";
constexpr char kSectionName[] = "user_preference";

constexpr std::pair<const char*, bool> kDefaults[] = {
    {"audio", true},
    {"video", true},
    {"beautifier", true},
    {"enableAecDump", false},
    {"show_setting_pop", false},
    {"full_time_employee", false},
    {"mirror", true},
};

class PreferenceDocument {
 public:
  PreferenceDocument() { Reset(); }

  explicit PreferenceDocument(const std::string& path) {
    const tinyxml2::XMLError error = document_.LoadFile(path.c_str());
    if (error == tinyxml2::XML_SUCCESS) return;
    if (error != tinyxml2::XML_ERROR_FILE_NOT_FOUND) document_.PrintError();
    Reset();
  }

  std::string Get(const std::string& key) {
    const char* const text = Element(key)->GetText();
    return text ? text : "";
  }

  void Set(const std::string& key, bool value) { Element(key)->SetText(value ? "true" : "false"); }

  bool Save(const std::string& path) const {
    tinyxml2::XMLPrinter printer;
    document_.Print(&printer);
    return base::WriteFileAtomically(base::FilePath(path), printer.CStr());
  }

 private:
  void Reset() {
    document_.Clear();
    document_.InsertEndChild(document_.NewDeclaration());
    for (const auto& [key, value] : kDefaults) Set(key, value);
  }

  /// Adds whatever is missing on the way.
  tinyxml2::XMLElement* Element(const std::string& key) {
    tinyxml2::XMLElement* root = document_.RootElement();
    if (!root) root = Child(&document_, kRootName);
    return Child(Child(root, kSectionName), key.c_str());
  }

  tinyxml2::XMLElement* Child(tinyxml2::XMLNode* parent, const char* name) {
    if (auto* const child = parent->FirstChildElement(name)) return child;
    return parent->InsertEndChild(document_.NewElement(name))->ToElement();
  }

  tinyxml2::XMLDocument document_;
};

}  // namespace

UserConfig* UserConfig::getInstance() {
  static UserConfig instance;
  return &instance;
}

UserConfig::UserConfig() : path_(GetExePath() + kFileName) {}

void UserConfig::SetConfigFilePath(const std::string& folder) {
  const base::FilePath path = base::FilePath(folder).Append(kFileName);
  const std::lock_guard lock(mutex_);
  path_ = path.value();
  if (!base::PathExists(path)) CreateXML(path_);
}

bool UserConfig::CreateXML(const std::string& path) { return PreferenceDocument().Save(path); }

bool UserConfig::GetUserPerferenceValue(const std::string& key) const {
  return GetUserPerferenceValueStr(key) == "true";
}

std::string UserConfig::GetUserPerferenceValueStr(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  return PreferenceDocument(path_).Get(key);
}

bool UserConfig::SetUserPerference(const std::string& key, bool value) {
  const std::lock_guard lock(mutex_);
  PreferenceDocument document(path_);
  document.Set(key, value);
  return document.Save(path_);
}
