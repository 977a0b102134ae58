#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"
#include "taurel/media_callback.h"

namespace OVRTCMediaSdk {

class OVRTCMediaLocalIceServerCallback {
 public:
  virtual ~OVRTCMediaLocalIceServerCallback() = default;
  /// `public_addresses` is an array of {"ip", "type"} and `relays` one of {"iceServerIp", "rtt"}; an empty
  /// list is JSON null. Runs on an engine or timer thread with no lock held, and may delete the probe.
  virtual void OnDetectCompletionHandler(nlohmann::json public_addresses, nlohmann::json relays,
                                         std::string& host_address) = 0;
};

/// Finds this machine's public addresses and the TURN relays that it reaches, with their round-trip times.
///
/// It reports exactly once: as soon as it has three relays and a public address, else after 2 s if it has
/// anything, else after 5 s.
class RTCSDK_API OVRTCMediaLocalTurnDetect : public taurel::RTCMediaCallback {
 public:
  OVRTCMediaLocalTurnDetect();
  /// Waits for a report that runs on another thread; none follows.
  ~OVRTCMediaLocalTurnDetect() override;

  /// `ice_servers` is an array of {"url", "username", "credential"}. Needs the provider's engine factory to
  /// find anything. Only the first call counts.
  void DetectLocalIceServer(nlohmann::json ice_servers, OVRTCMediaLocalIceServerCallback* callback);

  bool IsPublicIplist(const std::string& address) const;
  bool IsRelayInlist(const std::string& address) const;

  // Called by the timers and the engine.
  void TimeOut2SecondsAction();
  void TimeOut3SecondsAction();
  void CompletionInternalFunction();
  void OnGetLocalDescriptionSuccess(const char* sdp, void* context) override;
  void OnIceCandidate(const char* candidate, const char* sdp_mid, int sdp_mline_index, int rtt_to_turn_ms,
                      taurel::NetworkType network_type) override;

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
