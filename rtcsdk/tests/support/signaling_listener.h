#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "rtcsdk/signaling_callback.h"
#include "support/recorder.h"

namespace rtcsdk_test {

/// Writes down what a signalling connection reports.
class SignalingListener : public OVRTCMediaSdk::OVRTCMediaSignalingConnectionCallback {
 public:
  using Json = nlohmann::json;

  void ConnectSignaling(bool) override { calls.Add("connected"); }
  void GetRemoteSdp(std::string sdp, const std::string& type, Json) override { calls.Add(type + " " + sdp); }
  void GetStreamChange(Json, bool added) override { calls.Add(added ? "added" : "removed"); }
  void RingSignaling(Json) override { calls.Add("ring"); }
  void AnswerSignaling(std::string sdp, bool is_answer) override {
    calls.Add((is_answer ? "yes " : "no ") + sdp);
  }
  void GetSingalResponseError(Json) override { calls.Add("error"); }
  void HangupSignaling(Json, bool) override { calls.Add("hangup"); }
  void SignalingConnectedFailed(Json) override { calls.Add("failed"); }
  void GetVideoActionSignaling() override {}
  void OnNetGrade(Json) override { calls.Add("grade"); }
  void OnNetWeak(Json) override { calls.Add("weak"); }
  void OnCloseVideo(Json) override { calls.Add("close"); }
  void OnOpenVideo(Json) override { calls.Add("open"); }
  void OnGetSignalStateToRlx(Json report) override { states.Add(report.value("errCode", "registered")); }
  void OnGetSignalChannelOpenState(bool open) override { states.Add(open ? "up" : "down"); }
  void GetMediaSessionId(const std::string&) override {}

  Recorder<std::string> calls;
  Recorder<std::string> states;
};

}  // namespace rtcsdk_test
