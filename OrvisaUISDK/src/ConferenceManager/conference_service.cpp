/*
 * Sets up, configures and tears down the meeting service, and supplies the gates through which
 * work reaches its thread. Settings in `state_` are touched only in tasks on the worker, while the
 * few values read from other threads are atomics or sit behind `users_mutex_`. The service's own
 * Post and Run drop a task once `left_` is set; code that must run regardless goes to `worker_`
 * directly.
 */
#include "ConferenceManager/conference_service.h"

#include <glog/logging.h>

#include "ConferenceManager/conference_state.h"
#include "DeviceManager/device_manager.h"
#include "MediaStatus/media_status_service.h"
#include "OrvisaUISDK/meeting_records.h"
#include "SignalChannel/signal_channel.h"
#include "Utils/user_config.h"
#include "rtcsdk/engine_relays.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/media_provider.h"
#include "rtcsdk/uuid.h"

namespace {

void TakeUnlessEmpty(std::string& setting, const std::string& value) {
  if (!value.empty()) setting = value;
}

}  // namespace

OVConferenceService::OVConferenceService(OVUISDK::OVUISDKMeetingCallBack* /*host*/,
                                         OVConferenceTimings timings)
    : timings_(timings),
      state_(std::make_unique<ConferenceState>()),
      media_service_(std::make_unique<OVMediaStatusService>()) {
  // Done in the body, when every member exists, because the reporter is handed the service itself.
  media_service_->InitMediaStats(this);
}

OVConferenceService::~OVConferenceService() {
  // Comes before Leave(), so that leaving raises no notice to a registered listener.
  clearAllRegCallBack();
  if (join_started_) Leave();
  left_ = true;
  // Goes to the worker directly: `left_` is already true, so the service's own Run() would skip
  // the whole teardown.
  worker_.Run([this] {
    StopClickedFeedTimer();
    ReleaseMediaConnection();
    media_service_.reset();
    OVDeviceManager::getInstance()->DetachConferenceManager(this);
    // The next meeting makes a new factory, from its own settings.
    OVRTCMediaSdk::OVRTCCommonMediaErrorCollector::GetInstance()->StopUploadMediaError();
    OVRTCMediaSdk::OVRTCMediaProvider::getInstance()->releasePeerFactory();
  });
  worker_.Stop();
  RemoveAllClient();
}

void OVConferenceService::UpdateConfigInfo(const OVUISDK::OVUISDKMeetingConfig& config) {
  UpdateMediaOpenStatus(config);
  video_definition_ = config.video_definition_;
  mirror = UserConfig::getInstance()->GetUserPerferenceValue("mirror");
  {
    const std::lock_guard lock(users_mutex_);
    TakeUnlessEmpty(user_id_, config.user_id);
  }
  // Waits for the task, which is what allows it to capture `config` by reference; a queued task
  // would need a copy, as in setLogPath().
  worker_.Run([&] {
    auto& settings = state_->settings;
    TakeUnlessEmpty(settings.client_appid, config.client_appid);
    TakeUnlessEmpty(settings.meeting_uuid, config.meeting_uuid);
    TakeUnlessEmpty(settings.member_uuid, config.member_uuid);
    TakeUnlessEmpty(settings.meeting_token, config.meeting_token);
    TakeUnlessEmpty(settings.meeting_domain, config.meeting_domain);
    settings.trace_id = GenerateSdkUUid::GetInstance()->GetUUid();
    // Unlike the identity texts above, these two are overwritten even by empty values.
    settings.log_extra_param = config.log_extra_param;
    settings.socks5_info = config.socks5_info;
    if (!config.speaker_enabled) settings.speaker_enabled = false;
    // Only a stored "true" dumps: without the file every switch reads true, and the dump holds the
    // meeting's sound in the clear.
    if (UserConfig::getInstance()->GetUserPerferenceValueStr("enableAecDump") == "true")
      settings.aec_dump = true;
  });
}

void OVConferenceService::UpdateMediaOpenStatus(const OVUISDK::OVUISDKMeetingConfig& config) {
  if (config.audio_only) video_meeting_ = false;
  mute_video_on_entry_ = config.mute_video;
  mute_audio_on_entry_ = config.mute_audio;
}

void OVConferenceService::setLogPath(const std::string& folder) {
  worker_.Post([this, folder] { state_->settings.log_folder = folder; });
}

void OVConferenceService::EnableBgm(bool enable) {
  worker_.Post([this, enable] { state_->biz_info["enableBgm"] = enable; });
}

void OVConferenceService::RegStateCallBack(StateCallback callback) {
  worker_.Run([&] { state_->state_callback = std::move(callback); });
}

int OVConferenceService::RegEnterRoomSuccess(std::function<void()> callback) {
  // The callback logs its own key, which Add() returns only after the callback has been built, so
  // both share a box that is filled afterwards. It is atomic because a notice may run on the
  // service's thread meanwhile; it would then log 0.
  const auto key = std::make_shared<std::atomic<int>>(0);
  *key = onEnterRoomSuccess_.Add([key, callback = std::move(callback)] {
    LOG(INFO) << "OVConferenceService::NotifyEnterRoomSuccess " << *key;
    callback();
  });
  LOG(INFO) << "OVConferenceService::RegEnterRoomSuccess " << *key;
  LOG(INFO) << "OVConferenceService::RegEnterRoomSuccess " << onEnterRoomSuccess_.size();
  return *key;
}

void OVConferenceService::RequestApi(const std::string& topic, const std::string& messageType,
                                     const nlohmann::json& body) {
  // Not Post(): a request made just before Leave() still goes out.
  worker_.Post([this, topic, messageType, body] {
    // Without a channel the request is dropped, with neither a log line nor an error to the
    // caller.
    if (channel_) channel_->RequestApi(topic, messageType, body);
  });
}

std::string OVConferenceService::UserId() const {
  const std::lock_guard lock(users_mutex_);
  return user_id_;
}

std::string OVConferenceService::MasterUserId() const {
  const std::lock_guard lock(users_mutex_);
  return master_user_id_;
}

void OVConferenceService::SetMasterUserId(std::string id) {
  const std::lock_guard lock(users_mutex_);
  master_user_id_ = std::move(id);
}

void OVConferenceService::Post(WorkerThread::Task task) {
  worker_.Post([this, task = std::move(task)] {
    // Tested when the task runs, not when it is queued, so tasks still waiting when the meeting is
    // left do nothing.
    if (!left_) task();
  });
}

void OVConferenceService::Run(const WorkerThread::Task& task) {
  worker_.Run([&] {
    if (!left_) task();
  });
}

void OVConferenceService::PostMediaEvent(WorkerThread::Task task) {
  // The number is taken now, on the calling thread, and compared later on the service's thread. An
  // event queued under connection 3 is dropped if the number is 4 by the time its turn comes.
  Post([this, number = connection_number_.load(), task = std::move(task)] {
    if (number == connection_number_) task();
  });
}
