#include "view/controls/talk_rules.h"

#include "rtcsdk/media_provider.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"
#include "view/texts.h"

namespace client_mirel {
namespace {

using namespace window_link;

bool SystemDeniesMicrophone() {
  using OVRTCMediaSdk::OVRTCMediaProvider;
  return OVRTCMediaProvider::getInstance()->getFactoryDetailCode() == OVRTCMediaProvider::kDetailAccessDenied;
}

void OfferToApply(QObject* owner) {
  if (!MeetingApplication::Instance().canApplyForTalk()) {
    ShowToast("meeting_apply_sent");
    return;
  }
  Confirm(owner,
          {Utf8Text("meeting_apply_speak"), Utf8Text("meeting_apply_confirmed"), Utf8Text("meeting_OK")}, [] {
            ShowToast("meeting_apply_sent");
            // Before the request, because a refusal resets it and may come from inside the host's callback.
            MeetingApplication::Instance().setLastTalkApplyTime(QTime::currentTime());
            NotifyChild(kToolBar, toolbar_event::kApplyToSpeak);
          });
}

}  // namespace

bool MaySwitchMicrophone(const TalkState& state, QObject* owner) {
  if (state.no_talk && !state.microphone_open && !state.need_apply) {
    NotifyWindow(kNoTalkNotice);
  } else if (SystemDeniesMicrophone()) {
    NotifyWindow(kMicrophoneDenied);
  } else if (state.need_apply) {
    OfferToApply(owner);
  } else {
    return true;
  }
  return false;
}

}  // namespace client_mirel
