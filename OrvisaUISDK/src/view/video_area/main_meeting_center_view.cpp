/*
 * Connects the video grid's widget to its view model. Properties that the model publishes become
 * calls on the widget, while the widget's events become model actions or go up to the parent
 * window. A poll makes the full round: kPoll sends kMeetingUpdate, and the answer returns as
 * kUpdateMeetingInfo.
 */
#include "view/video_area/main_meeting_center_view.h"

#include "view/common/payload_reader.h"
#include "view/meeting_window/window_events.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

void MainMeetingCenterView::create(VariantPtr value) {
  using namespace property;
  adopt(new MainMeetingCenterViewUI(parentContainer(kFrameCenter)), value);
  bindModel("MainMeetingCenterViewModel");
  observe(kInitMeetingInfo, [this](const VariantPtr& info) { notify(grid_event::kHostChanged, info); });
  observe(kEnterRoomSuccess, [this](const VariantPtr&) { widget_->startPolling(); });
  observe(kUpdateClients, [this](const VariantPtr&) { widget_->refreshTiles(); });
  observe(kUpdateMeetingInfo, [this](const VariantPtr& change) { widget_->updateMeetingInfo(change); });
  observe(kRemoveClientBind, [this](const VariantPtr&) { widget_->removeClientBind(); });
  activate();
  // Sent last, because the model answers by publishing kInitMeetingInfo, which the first observer
  // above turns into the host flag.
  sendAction(center_action::kInit);
}

void MainMeetingCenterView::dispose() {
  // The tiles let go of their feeds and the timer stops before the base class disposes of the
  // view.
  if (widget_) widget_->removeClientBind();
  WidgetView::dispose();
}

void MainMeetingCenterView::notify(ViewEventCode code, VariantPtr value) {
  if (!widget_) return;
  switch (code) {
    case MainMeetingCenterViewUI::kUnlock:
      return sendAction(center_action::kUnlock, value);
    case MainMeetingCenterViewUI::kPoll:
    case grid_event::kOwnCameraSwitched:
      return sendAction(center_action::kMeetingUpdate);
    case MainMeetingCenterViewUI::kShareTileClicked:
      return notifyParent(window_event::kShareTileClicked, value);
    case grid_event::kHostChanged:
      return widget_->setUserIsHost(FlagOf(value, "b_master"));
    case grid_event::kMirrorChanged:
      return widget_->refreshTiles();
  }
}

}  // namespace client_mirel
