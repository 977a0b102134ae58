#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace OVRTCMediaSdk {

inline constexpr std::int64_t kWholeScreen = -1;

struct StreamParameters {
  bool video = false;
  bool audio = false;
  bool screen = false;
  bool local = false;
  bool enable_video = true;
  bool enable_audio = true;
  bool is_screen = true;
  std::int64_t window_id = kWholeScreen;
  std::string id;
  std::string camera_id;
  std::string media_type;
  std::string display;
  std::string title;
  /// Handed to the engine, which has no picture effects.
  bool enable_beautifier = false;
  std::string beauty_type;
  std::int32_t background_picture_index = -1;
  std::string background_picture_path;
  bool background_blur_supported = false;
  bool beauty_supported = false;
  bool background_blur_on_gpu = true;
  bool green_screen_mode = false;
  bool hand_recognition = false;
  std::string cache_path;
};

/// Lays `source` over `parameters`. For a key of the wrong kind it logs, changes nothing and returns false.
bool ReadStreamParameters(const nlohmann::json& source, StreamParameters& parameters);

}  // namespace OVRTCMediaSdk
