/*
 * Brings statistics, network notices and device changes to the application, and passes
 * configuration and audio switches on to the provider. Statistics make a round trip: GetMediaStats
 * asks the current peer for a report, and OnStatsReport turns the answer into JSON for the
 * callback that SetUploadStatsCb stored. Network notices come from signaling and are checked field
 * by field before an event is raised.
 */
#include <glog/logging.h>

#include "Connection/connection_state.h"
#include "Connection/stats_report.h"
#include "rtcsdk/device_manager.h"

namespace OVRTCMediaSdk {

void OVRTCMediaConnection::GetMediaStats() { Tell(CurrentPeer(), &Peer::RequestStatsReport); }

void OVRTCMediaConnection::SetUploadStatsCb(std::function<void(Json)> callback) {
  state_->stats_callback.Exchange(std::move(callback));
}

void OVRTCMediaConnection::OnStatsReport(taurel::RtcStatsReportArray* reports) {
  if (!reports) return;
  // The conversion comes first because the array goes back to the peer for release right after it.
  // The release also happens after a hang-up, when only the callback is skipped.
  Json stats = StatsToJson(*reports, GetSendVideoTrackId(), GetScreenVideoTrackId());
  Tell(CurrentPeer(), &Peer::ReleaseStatsReport, reports);
  if (!state_->hung_up) state_->stats_callback.Use([&](const auto& callback) { callback(std::move(stats)); });
}

void OVRTCMediaConnection::OnNetGrade(Json message) {
  const Json& body = Member(message, "body");
  const auto session_id = TextMember(body, "sid");
  const auto stream_id = TextMember(body, "stream");
  const auto grade = IntMember(body, "grade");
  // The optionals are tested for presence, not for value, so a grade of 0 still raises the event.
  if (!session_id || !stream_id || !grade) return LogDroppedMessage("netGrade needs sid, stream and grade");
  OVNetGradeInfo info{*session_id, *stream_id, *grade};
  // The event carries the address of a local, which is gone once this method returns. A receiver
  // that needs the values later has to copy them.
  state_->Raise(kRTCEventNetGrade, &info);
}

void OVRTCMediaConnection::OnNetWeak(Json message) {
  const Json& body = Member(message, "body");
  const auto session_id = TextMember(body, "sid");
  const auto stream_id = TextMember(body, "stream");
  const auto weak = TextMember(body, "weak");
  const auto status = TextMember(body, "status");
  if (!session_id || !stream_id || !weak || !status) {
    return LogDroppedMessage("netWeak needs sid, stream, weak and status");
  }
  // Only the exact text "true" counts as weak; "True" or "1" gives false.
  OVNetWeakInfo info{*session_id, *stream_id, weak == "true", *status};
  state_->Raise(kRTCEventNetWeak, &info);
}

void OVRTCMediaConnection::OnNotifyUiWebRtcMsg(int notice) {
  if (state_->hung_up) return;
  LOG(INFO) << "OnNotifyUiWebRtcMsg: msg_type=" << notice;
  state_->RaiseText(kRTCEventWebRtcMessage, {{"type", notice}});
}

void OVRTCMediaConnection::OnModifyDevice(taurel::DeviceInfo* /*device*/, taurel::DeviceType* /*type*/,
                                          taurel::ExecuteType* /*change*/) {
  LOG(INFO) << "device change, now enum device";
  // After a hang-up the change is only logged: the audio module is not reset and the device
  // manager is not told.
  if (state_->hung_up) return;
  Provider().ResetAudioDeviceModule();
  OVRTCMediaDeviceManager::getInstance()->DeviceMotify();
}

void OVRTCMediaConnection::SetConfigIntVar(int key, int value) { Provider().SetConfigIntVar(key, value); }
int OVRTCMediaConnection::GetConfigIntVar(int key) { return Provider().GetConfigIntVar(key); }
void OVRTCMediaConnection::SetConfigFloatVar(int key, float value) {
  Provider().SetConfigFloatVar(key, value);
}
float OVRTCMediaConnection::GetConfigFloatVar(int key) { return Provider().GetConfigFloatVar(key); }
void OVRTCMediaConnection::startAECDump(const std::string& path) {
  Provider().startMediaAecDump(path.c_str());
}
void OVRTCMediaConnection::stopAECDump() { Provider().stopMediaAecDump(); }
void OVRTCMediaConnection::muteSpeaker(bool mute) { Provider().muteSpeaker(mute); }

}  // namespace OVRTCMediaSdk
