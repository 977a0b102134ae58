#include "Utils/user_persistent_data.h"

#include "Utils/SysInfo/system_info.h"
#include "Utils/json_values.h"
#include "base/file_util.h"
#include "base/json.h"

namespace {

using nlohmann::json;

// The backslash is part of the name of the files that users already have.
constexpr char kFileName[] = "\\preferences.conf";
constexpr char kCameraKey[] = "VideoDevid";
constexpr char kSpeakerKey[] = "AudioOutputDevid";
constexpr char kMicrophoneKey[] = "AudioInputDevid";
// The chosen devices, nothing secret: others may read a new file unless the umask says no, and
// a file that the user closed stays closed.
constexpr mode_t kFileMode = 0644;

const char* KeyOf(OVRTCMediaSdk::MediaDeviceType type) {
  if (type == OVRTCMediaSdk::kMediaDeviceCamera) return kCameraKey;
  if (type == OVRTCMediaSdk::kMediaDeviceAudioOutput) return kSpeakerKey;
  if (type == OVRTCMediaSdk::kMediaDeviceAudioInput) return kMicrophoneKey;
  return nullptr;
}

json Load(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  json stored = json_values::Parse(text);
  return stored.is_object() ? stored : json::object();
}

bool Save(const base::FilePath& path, const json& stored) {
  return base::WriteFileAtomically(path, base::DumpJson(stored, 4), kFileMode);
}

}  // namespace

UserPersistentData* UserPersistentData::getInstance() {
  static UserPersistentData instance;
  return &instance;
}

UserPersistentData::UserPersistentData() : path_(GetExePath() + kFileName) {}

void UserPersistentData::SetPreferencesPath(const std::string& folder) {
  const std::lock_guard lock(mutex_);
  path_ = base::FilePath(folder).Append(kFileName);
}

bool UserPersistentData::SavePreferences(OVRTCMediaSdk::MediaDeviceType type, const std::string& id) {
  const std::lock_guard lock(mutex_);
  json stored = Load(path_);
  if (const char* const key = KeyOf(type)) stored[key] = id;
  return Save(path_, stored);
}

bool UserPersistentData::SavePreferences(const std::string& audio_input_id,
                                         const std::string& audio_output_id, const std::string& video_id) {
  const std::lock_guard lock(mutex_);
  return Save(path_,
              {{kMicrophoneKey, audio_input_id}, {kSpeakerKey, audio_output_id}, {kCameraKey, video_id}});
}

std::string UserPersistentData::LoadPreferences(OVRTCMediaSdk::MediaDeviceType type) const {
  const char* const key = KeyOf(type);
  if (!key) return {};
  const std::lock_guard lock(mutex_);
  return json_values::Text(json_values::Member(Load(path_), key)).value_or("");
}
