/*
 * Reads stream parameters from JSON into a copy and hands the copy over only once all keys were
 * read, so a failure halfway leaves the caller's values alone.
 */
#include "Stream/stream_parameters.h"

#include <glog/logging.h>

#include "RTCUtils/json_util.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {

bool ReadStreamParameters(const Json& source, StreamParameters& parameters) {
  StreamParameters next = parameters;
  // Unlike the other members, these two do not carry over: without an "id" key each call gives a
  // new random id, and without "local" the stream counts as remote.
  next.id = GenerateSdkUUid::GetInstance()->GetUUid();
  next.local = false;

  // A missing key keeps the old value, but a null is present and makes get_to throw. A source that
  // is no object contains no keys.
  const auto read = [&source](const char* key, auto& member) {
    if (source.contains(key)) source[key].get_to(member);
  };
  try {
    read("video", next.video);
    read("audio", next.audio);
    read("screen", next.screen);
    read("local", next.local);
    read("enableVideo", next.enable_video);
    read("enableAudio", next.enable_audio);
    read("isScreen", next.is_screen);
    read("windowId", next.window_id);
    read("id", next.id);
    read("cameraId", next.camera_id);
    read("mtype", next.media_type);
    read("display", next.display);
    read("title", next.title);
    read("enableBeautifier", next.enable_beautifier);
    read("beauty_type", next.beauty_type);
    // Read before the path, which depends on it.
    read("bgpic_index", next.background_picture_index);
    // Indices up to 6 name built-in pictures.
    if (next.background_picture_index > 6) read("bgpic_path", next.background_picture_path);
    read("bgblur_support", next.background_blur_supported);
    read("beauty_support", next.beauty_supported);
    read("bgblur_use_gpu", next.background_blur_on_gpu);
    read("bgblur_green_screen_mode", next.green_screen_mode);
    read("enableHandRecog", next.hand_recognition);
    read("cache_path", next.cache_path);
  } catch (const Json::exception& error) {
    LOG(ERROR) << "unreadable stream parameters: " << error.what();
    return false;
  }
  parameters = std::move(next);
  return true;
}

}  // namespace OVRTCMediaSdk
