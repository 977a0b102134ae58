#include "view/call/ringing/voip_caller_failed_view_ui.h"

#include <QCloseEvent>

#include "manager/main_voip_manager.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"
#include "view/call/common/call_events.h"
#include "view/call/ringing/voip_caller_failed_down_form_ui.h"
#include "view/call/ringing/voip_calling_form_ui.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kExitDelay{1000};

}  // namespace

VoipCallerFailedViewUI::VoipCallerFailedViewUI() : CallScreenUI(route::kVoipFailedDialog, nullptr) {}

void VoipCallerFailedViewUI::setupUi(VariantPtr record) {
  using Form = VoipCallerFailedDownFormUI;
  becomeWindow(Qt::WindowStaysOnTopHint);
  down_form_ = new Form;
  calling_form_ = new VoipCallingFormUI(down_form_, VoipCallingFormUI::kDarkPanel, kCallPanelSize, this);
  connect(down_form_, &Form::signalClickRecall, this, &VoipCallerFailedViewUI::slotClickRecall);
  connect(down_form_, &Form::signalClickClose, this, &VoipCallerFailedViewUI::forceClose);
  if (record) initUI(record);
}

void VoipCallerFailedViewUI::initUI(const VariantPtr& record) {
  calling_form_->updateInfo(record);
  const CallFailure failure = CallFailure::Of(Entry(record, "status").asConstString());
  tones_.playOnce(failure.sound);
  down_form_->setStatus(failure);
}

void VoipCallerFailedViewUI::setAvatarImagePath(const VariantPtr& update) {
  calling_form_->setAvatarImagePath(update);
}

void VoipCallerFailedViewUI::slotClickRecall() {
  if (isEnding()) return;
  if (const auto manager = MainVoipManager::current()) manager->voipRecall();
}

void VoipCallerFailedViewUI::forceClose() {
  if (exitAfter(kExitDelay)) send(ring_event::kCancel, MakeVariantMap({{"b_caller", true}}));
}

void VoipCallerFailedViewUI::closeEvent(QCloseEvent* event) {
  if (isEnding()) return deleteOnCloseUnlessExiting(*this);
  event->ignore();
  forceClose();
}

}  // namespace client_mirel
