#include "Utils/user_config.h"

#include <tinyxml2.h>

#include "Utils/SysInfo/system_info.h"
#include "base/file_util.h"

namespace {

// The backslash is part of the name of the files that users already have.
constexpr char kFileName[] = "\\app_cfg.xml";
constexpr char kRootName[] = "Config";
constexpr char kSectionName[] = "user_preference";
// On and off switches, nothing secret: others may read a new file unless the umask says no, and
// a file that the user closed stays closed.
constexpr mode_t kFileMode = 0644;

constexpr std::pair<const char*, bool> kDefaults[] = {
    {"audio", true},
    {"video", true},
    {"beautifier", true},
    {"enableAecDump", false},
    {"show_setting_pop", false},
    {"full_time_employee", false},
    {"mirror", true},
};

const char* SwitchText(bool value) { return value ? "true" : "false"; }

class PreferenceDocument {
 public:
  /// Holds the defaults.
  PreferenceDocument() {
    document_.InsertEndChild(document_.NewDeclaration());
    for (const auto& [key, value] : kDefaults) Element(key)->SetText(SwitchText(value));
  }

  explicit PreferenceDocument(const std::string& path) {
    loaded_ = document_.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS;
    if (!loaded_) document_.PrintError();
  }

  bool loaded() const { return loaded_; }

  /// Empty for a key that the file lacks.
  std::string Get(const std::string& key) const {
    const tinyxml2::XMLElement* const root = document_.RootElement();
    const tinyxml2::XMLElement* const section = root ? root->FirstChildElement(kSectionName) : nullptr;
    const tinyxml2::XMLElement* const element = section ? section->FirstChildElement(key.c_str()) : nullptr;
    const char* const text = element ? element->GetText() : nullptr;
    return text ? text : "";
  }

  void Set(const std::string& key, bool value) { Element(key)->SetText(SwitchText(value)); }

  bool Save(const std::string& path) const {
    tinyxml2::XMLPrinter printer;
    document_.Print(&printer);
    return base::WriteFileAtomically(base::FilePath(path), printer.CStr(), kFileMode);
  }

 private:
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
  bool loaded_ = true;
};

}  // namespace

UserConfig* UserConfig::getInstance() {
  static UserConfig instance;
  return &instance;
}

UserConfig::UserConfig() : path_(GetExePath() + kFileName) {}

// Turning "/" into "\" would make the folder a single file name in the working directory on Linux.
void UserConfig::SetConfigFilePath(const std::string& folder) {
  const base::FilePath path = base::FilePath(folder).Append(kFileName);
  const std::lock_guard lock(mutex_);
  path_ = path.value();
  if (!base::PathExists(path)) CreateXML(path_);
}

bool UserConfig::CreateXML(const std::string& path) { return PreferenceDocument().Save(path); }

bool UserConfig::GetUserPerferenceValue(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const PreferenceDocument document(path_);
  return !document.loaded() || document.Get(key) == "true";
}

std::string UserConfig::GetUserPerferenceValueStr(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  return PreferenceDocument(path_).Get(key);
}

bool UserConfig::SetUserPerference(const std::string& key, bool value) {
  const std::lock_guard lock(mutex_);
  PreferenceDocument document(path_);
  if (!document.loaded()) return false;
  document.Set(key, value);
  return document.Save(path_);
}
