#pragma once

#include <mutex>
#include <string>

#include "base/file_path.h"
#include "rtcsdk/media_device.h"

/// The chosen microphone, speaker and camera, kept in a JSON file beside the executable.
/// Nothing is cached. Saving returns false when the file could not be written. Thread-safe.
class UserPersistentData {
 public:
  static UserPersistentData* getInstance();

  UserPersistentData();

  /// Keeps the file in `folder` from now on.
  void SetPreferencesPath(const std::string& folder);

  /// Keeps the file's other members.
  bool SavePreferences(OVRTCMediaSdk::MediaDeviceType type, const std::string& id);
  /// Replaces the whole file.
  bool SavePreferences(const std::string& audio_input_id, const std::string& audio_output_id,
                       const std::string& video_id);
  /// Empty when nothing is stored.
  std::string LoadPreferences(OVRTCMediaSdk::MediaDeviceType type) const;

 private:
  mutable std::mutex mutex_;  // Guards the path and the file.
  base::FilePath path_;
};
