#pragma once

#include "OrvisaUISDK/meeting_records.h"

namespace client_mirel {

/// The meeting's rules in the configuration that the service and the screens read: the host
/// application's record of them, and the broadcast switches that the meeting's host sends. GUI thread only.
class MeetingSettings {
 public:
  using Config = OVUISDK::OVUISDKMeetingConfig;
  enum class Broadcast { kLive, kRecord };

  explicit MeetingSettings(Config& config) : config_(config) {}

  /// Copies the rules of the host application's record; who the user is and the own media stay.
  void Take(const Config& rules);
  /// The host has sent the switch. It counts as done until it is refused.
  void Switched(Broadcast broadcast, bool on) { flag(broadcast) = on; }
  /// The server refused the last switch: it is undone. Returns the state now.
  bool Refused(Broadcast broadcast);
  bool on(Broadcast broadcast) const;
  /// The meeting is broadcast live or recorded.
  bool broadcasting() const { return config_.meeting_to_live || config_.meeting_record; }

 private:
  bool& flag(Broadcast broadcast);

  Config& config_;
};

}  // namespace client_mirel
