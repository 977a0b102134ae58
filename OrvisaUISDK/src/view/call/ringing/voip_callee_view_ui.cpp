#include "view/call/ringing/voip_callee_view_ui.h"

#include <QCloseEvent>

#include "base_view/common/control/widget_tool.h"
#include "manager/payload.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_events.h"
#include "view/call/ringing/voip_callee_form_ui.h"
#include "view/call/ringing/voip_calling_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kExitDelay{1000};

VariantPtr AsCallee() { return MakeVariantMap({{"b_caller", false}}); }

}  // namespace

VoipCalleeViewUI::VoipCalleeViewUI() : CallScreenUI(route::kVoipCalleeDialog, nullptr) {}

void VoipCalleeViewUI::setupUi(VariantPtr /*value*/) {
  becomeWindow();
  setWindowTitle(Localized("meeting_voip_calling"));
  // Blurred anew at every repaint, so nothing in this window may move.
  QWidgetTool::setShadow(0, 0, 20, QColor(0, 0, 0, 125), this);
  callee_form_ = new VoipCalleeFormUI;
  calling_form_ = new VoipCallingFormUI(callee_form_, VoipCallingFormUI::kDarkPanel, kCallWindowSize, this);
  placeToastIn(this);
  connect(callee_form_, &VoipCalleeFormUI::signalClickCancel, this, &VoipCalleeViewUI::slotClickCancel);
  connect(callee_form_, &VoipCalleeFormUI::signalClickVideo, this, [this] { answer(true); });
  connect(callee_form_, &VoipCalleeFormUI::signalClickVoice, this, [this] { answer(false); });
  startWaitTimer([this] { slotWaitingTimeOut(); });
  tones_.ring();
}

void VoipCalleeViewUI::initUI(const VariantPtr& record) {
  calling_form_->updateInfo(record);
  callee_form_->setVoipType(Entry(record, "isVideo").asBool() ? VoipTypeVideo : VoipTypeVoice);
}

void VoipCalleeViewUI::setAvatarImagePath(const VariantPtr& update) {
  calling_form_->setAvatarImagePath(update);
}

// The manager answers by replacing this window with that of the call.
void VoipCalleeViewUI::answer(bool with_camera) {
  if (isEnding()) return;
  send(ring_event::kAnswer,
       MakeVariantMap({{"ret", true}, {"isMicMute", false}, {"isCameraMute", !with_camera}}));
}

void VoipCalleeViewUI::slotClickCancel() {
  if (leaveUnanswered()) send(ring_event::kClickCancel, AsCallee());
}

void VoipCalleeViewUI::slotWaitingTimeOut() {
  if (!leaveUnanswered()) return;
  showNotice("meeting_voip_calling_error_1");
  send(ring_event::kTimeOut, AsCallee());
}

// Hosts expect this second notice after the first. It has no "ret", which reads as false.
bool VoipCalleeViewUI::leaveUnanswered() {
  return exitAfter(kExitDelay, [this] { send(ring_event::kCancel, AsCallee()); });
}

void VoipCalleeViewUI::delayExitSelf() {
  if (!exitAfter(kExitDelay, [this] { send(ring_event::kSelfClose, MakeVariantMap()); })) return;
  hide();
  tones_.stop();
}

void VoipCalleeViewUI::closeEvent(QCloseEvent* event) {
  if (isEnding()) return;
  event->ignore();
  slotClickCancel();
}

}  // namespace client_mirel
