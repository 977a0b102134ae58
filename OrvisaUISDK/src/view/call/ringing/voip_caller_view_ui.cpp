/*
 * Runs the caller's side of a ringing call, from building the screen to its delayed end. setupUi()
 * lays the calling form over the camera preview, then starts the wait timer and the ring tone. The
 * cancel button, a forced close and leaving the room all end in beginExit(), which clears up and
 * shows a notice.
 */
#include "view/call/ringing/voip_caller_view_ui.h"

#include <QFrame>

#include "manager/payload.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_events.h"
#include "view/call/common/call_picture.h"
#include "view/call/ringing/voip_caller_form_ui.h"
#include "view/call/ringing/voip_calling_form_ui.h"
#include "view/video_area/center_form.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kExitDelay{2000};

VariantPtr AsCaller() { return MakeVariantMap({{"b_caller", true}}); }

}  // namespace

VoipCallerViewUI::VoipCallerViewUI(QWidget* parent) : CallScreenUI(route::kVoipCaller, parent) {}

void VoipCallerViewUI::setupUi(VariantPtr record) {
  Ui_MainMettingCenterFormUI form;
  form.setupUi(this);
  // Made before the calling form in the same frame, so it lies beneath it.
  preview_ = new CallPicture("voip_preview", form.frame);
  preview_->setGeometry({{}, kCallPanelSize});
  preview_->setWanted(true);
  caller_form_ = new VoipCallerFormUI;
  calling_form_ =
      new VoipCallingFormUI(caller_form_, VoipCallingFormUI::kTransparent, kCallPanelSize, form.frame);
  placeToastIn(form.frame);
  connect(caller_form_, &VoipCallerFormUI::signalClickCancel, this, &VoipCallerViewUI::slotClickCancel);

  // The manager answers by replacing this window with the failed-call dialog.
  wait_timer_ = startWaitTimer([this] { send(ring_event::kTimeOut, AsCaller()); });
  tones_.ring();
  initUI(record);
}

void VoipCallerViewUI::initUI(const VariantPtr& record) { calling_form_->updateInfo(record); }

void VoipCallerViewUI::setAvatarImagePath(const VariantPtr& update) {
  calling_form_->setAvatarImagePath(update);
}

void VoipCallerViewUI::selfRender(const VariantPtr& value) {
  // The cast is right only if the sender stored an OVFeedClient under this key. A null leaves the
  // earlier picture bound; clearBindRender() is what drops it.
  auto* own = static_cast<OVFeedClient*>(Entry(value, "self_render").asVoidPt());
  if (own) preview_->bind(own, false);
}

void VoipCallerViewUI::clearBindRender() { preview_->bind(nullptr, false); }

void VoipCallerViewUI::enterSuccess(const VariantPtr& /*unused*/) { caller_form_->enterSuccess(); }

void VoipCallerViewUI::leaveRoom(const VariantPtr& /*unused*/) { beginExit("meeting_voip_calling_error_2"); }

void VoipCallerViewUI::slotClickCancel() {
  if (!beginCancel()) return;
  send(ring_event::kClickCancel, AsCaller());
  send(ring_event::kCancel, AsCaller());
}

void VoipCallerViewUI::forceClose() {
  if (beginCancel()) send(ring_event::kCancel, AsCaller());
}

bool VoipCallerViewUI::beginCancel() {
  if (!beginExit("meeting_calling_cancel")) return false;
  // Has to follow beginExit(), whose tones_.stop() would otherwise cut the hang-up tone off.
  if (tones_.ringStarted()) tones_.playOnce(tone::kHangUp);
  return true;
}

bool VoipCallerViewUI::beginExit(const char* notice_key) {
  // Tested first: a refusal leaves everything below untouched, and the false result keeps the
  // cancel methods from sending their events.
  if (!exitAfter(kExitDelay)) return false;
  // Otherwise a timeout could still be sent during the 2000 ms before the exit.
  wait_timer_->stop();
  tones_.stop();
  clearBindRender();
  showNotice(notice_key);
  return true;
}

}  // namespace client_mirel
