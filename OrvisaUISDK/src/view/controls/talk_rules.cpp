#include "view/controls/talk_rules.h"

#include "meeting_application/meeting_application.h"
#include "rtcsdk/media_provider.h"
#include "view/common/form_parts.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"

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
          {LocalizedUtf8("meeting_apply_speak"), LocalizedUtf8("meeting_apply_confirmed"),
           LocalizedUtf8("meeting_OK")},
          [] {
            ShowToast("meeting_apply_sent");
            // Before the request, because a refusal resets it and may come from inside the host's callback.
            MeetingApplication::Instance().setLastTalkApplyTime(QTime::currentTime());
            NotifyChild(child_view::kToolBar, toolbar_event::kApplyToSpeak);
          });
}

}  // namespace

bool MaySwitchMicrophone(const TalkState& state, QObject* owner) {
  // The rules are about who may be heard, so closing is always free.
  if (state.microphone_open) return true;
  if (state.no_talk && !state.need_apply) {
    NotifyWindow(window_event::kSpeakingForbidden);
  } else if (SystemDeniesMicrophone()) {
    NotifyWindow(window_event::kMicrophoneDenied);
  } else if (state.need_apply) {
    OfferToApply(owner);
  } else {
    return true;
  }
  return false;
}

}  // namespace client_mirel
