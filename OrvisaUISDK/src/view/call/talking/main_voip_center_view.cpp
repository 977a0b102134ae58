/*
 * Ties the screen of a connected call to its view model. create() sets up both and asks for the
 * first state, bind() routes changed properties to screen methods, and handleEvent() sorts the
 * incoming events. Some of these concern the screen alone and are handled there; those in the
 * table need the model, whose results come back as properties. A hang-up concerns both.
 */
#include "view/call/talking/main_voip_center_view.h"

#include "view/view_model/voip_actions.h"

namespace client_mirel {

void MainVoipCenterView::create(VariantPtr value) {
  createScreen(value, kVoipViewModel);
  sendAction(voip_action::kInitUI);
  sendAction(voip_action::kReportDAU, MakeVariantMap({{"scene_key", "Page_Call_On_Call"}}));
}

void MainVoipCenterView::bind(std::shared_ptr<ViewModel> model) {
  using Screen = MainVoipCenterViewUI;
  View::bind(std::move(model));
  // leaveRoom() can be reached from kLeaveRoomReason here and from the hang-up in handleEvent();
  // its isEnding() test lets a call that is already ending pass without effect.
  bindWidget({
      {property::kInitUi, &Screen::initUI},
      {property::kLeaveRoomReason, &Screen::leaveRoom},
      {property::kVoipToast, &Screen::showVoipToast},
      {property::kInitMini, &Screen::initMini},
      {property::kVoipReconnect, &Screen::waitingReconnect},
      {property::kEnterSuccess, &Screen::enterSuccess},
      {property::kRemoveClientBind, &Screen::removeClientBind},
      {property::kStopCheckPeer, &Screen::stopCheckPeerStream},
      {property::kStartVoipTime, &Screen::startVoipTime},
      {property::kInitFull, &Screen::initFull},
  });
}

void MainVoipCenterView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  switch (code) {
    case view_event::kClose:
      return dispose();
    case view_event::kToast:
      return widget_->showToast(value);
    case router_event::kPeerCancelled:
      return widget_->peerCancel();
    case router_event::kCallerStatus:
      return widget_->showCallerStatus(value);
    case talk_event::kControlBar:
      return widget_->showControlBar(value);
    case talk_event::kHangUp:
      // The model hears of the exit first. The widget is tested after that, so leaveRoom() is
      // skipped if the action has taken the widget away. leaveRoom() does not read its argument,
      // so null will do.
      sendAction(voip_action::kExitVoip, value);
      if (widget_) widget_->leaveRoom(nullptr);
      return;
    default:
      forward(code, value,
              {
                  {talk_event::kRefresh, voip_action::kSwitchInfo},
                  {talk_event::kMicrophone, voip_action::kOpenMicro},
                  {talk_event::kCamera, voip_action::kOpenCamera},
                  {talk_event::kRefreshMini, voip_action::kOpenMini},
                  {talk_event::kCheckPeerStream, voip_action::kCheckPeerStreamReady},
                  {talk_event::kConnectDuration, voip_action::kConnectDuring},
                  {talk_event::kBigPictureHD, voip_action::kEnableBigClientHD},
                  {talk_event::kRefreshFull, voip_action::kFullInfo},
              });
  }
}

}  // namespace client_mirel
