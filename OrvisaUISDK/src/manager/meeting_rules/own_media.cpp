#include "manager/meeting_rules/own_media.h"

#include <utility>

namespace client_mirel {

OwnMedia::OwnMedia(Config& config, std::function<void(bool)> mute_speaker)
    : config_(config), mute_speaker_(std::move(mute_speaker)) {}

void OwnMedia::ApplyRules(bool is_host) {
  if (!is_host && config_.new_member_no_voice) config_.mute_audio = true;
}

void OwnMedia::Switch(Device device, bool open) {
  (device == Device::kMicrophone ? config_.mute_audio : config_.mute_video) = !open;
}

bool OwnMedia::mutedByRulesOnEntry(bool is_host) const {
  return !is_host && !chose_muted_microphone_ && config_.new_member_no_voice;
}

bool OwnMedia::ToggleSpeaker() {
  b_speaker_mute_ = !b_speaker_mute_;
  mute_speaker_(b_speaker_mute_);
  return b_speaker_mute_;
}

}  // namespace client_mirel
