#pragma once

#include <mutex>
#include <string>

/// The user's switches, kept in an XML file beside the executable. Nothing is cached, and only
/// SetConfigFilePath() creates the file: without a readable one every switch reads true, every text reads
/// empty and every write fails. Thread-safe.
class UserConfig {
 public:
  static UserConfig* getInstance();

  UserConfig();

  /// Keeps the file in `folder` from now on, and creates it there with the defaults when it is missing.
  void SetConfigFilePath(const std::string& folder);
  /// Writes a file that holds the defaults.
  static bool CreateXML(const std::string& path);

  bool GetUserPerferenceValue(const std::string& key) const;
  /// Empty for an unknown key.
  std::string GetUserPerferenceValueStr(const std::string& key) const;
  /// False when the file could not be read or saved.
  bool SetUserPerference(const std::string& key, bool value);

 private:
  mutable std::mutex mutex_;  // Guards the path and the file.
  std::string path_;
};
