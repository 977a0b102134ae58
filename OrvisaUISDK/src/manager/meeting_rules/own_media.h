#pragma once

#include <functional>

#include "OrvisaUISDK/meeting_records.h"

namespace client_mirel {

/// The user's own microphone, camera and speaker: the start values in the meeting configuration, which
/// the service applies again after a reconnect, and the user's own choice. GUI thread only.
class OwnMedia {
 public:
  using Config = OVUISDK::OVUISDKMeetingConfig;
  enum class Device { kMicrophone, kCamera };

  /// `mute_speaker` mutes or unmutes the sound output.
  OwnMedia(Config& config, std::function<void(bool muted)> mute_speaker);

  /// The configuration holds the user's choice, before the meeting's rules have had their say.
  void TakeStartChoice() { chose_muted_microphone_ = config_.mute_audio; }
  /// A member enters muted where the rules mute newcomers.
  void ApplyRules(bool is_host);
  /// Also when the service closed it: the start value must not undo that after a reconnect.
  void Switch(Device device, bool open);
  /// Whether the rules alone muted the member's microphone on entry, which the member is told.
  bool mutedByRulesOnEntry(bool is_host) const;

  /// Returns whether the speaker is muted now.
  bool ToggleSpeaker();
  bool speakerMuted() const { return b_speaker_mute_; }

 private:
  Config& config_;
  std::function<void(bool)> mute_speaker_;
  bool chose_muted_microphone_ = false;
  bool b_speaker_mute_ = false;
};

}  // namespace client_mirel
