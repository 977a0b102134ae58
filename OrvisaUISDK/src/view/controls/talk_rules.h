#pragma once

class QObject;

namespace client_mirel {

struct TalkState {
  bool microphone_open = false;
  bool no_talk = false;
  bool need_apply = false;
};

/// Whether a request to switch the microphone may go ahead; closing an open one always may. If not, the
/// user has been told why, or is being asked whether to apply to speak; that question lapses with `owner`.
bool MaySwitchMicrophone(const TalkState& state, QObject* owner);

}  // namespace client_mirel
