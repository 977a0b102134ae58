#include "Stream/stream_parameters.h"

#include <glog/logging.h>

#include "RTCUtils/json_util.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {

bool ReadStreamParameters(const Json& source, StreamParameters& parameters) {
  StreamParameters next = parameters;
  next.id = GenerateSdkUUid::GetInstance()->GetUUid();
  next.local = false;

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
  } catch (const Json::exception& error) {
    LOG(ERROR) << "unreadable stream parameters: " << error.what();
    return false;
  }
  parameters = std::move(next);
  return true;
}

}  // namespace OVRTCMediaSdk
