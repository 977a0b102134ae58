/*
 * Lays a frame over the video area, shown or hidden by the open_live flag of the kShow event.
 */
#include "view/video_area/main_meeting_live_shadow_view.h"

#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/meeting_window/window_events.h"
#include "view/video_area/area_metrics.h"

namespace client_mirel {

void MainMeetingLiveShadowViewUI::setupUi(VariantPtr /*value*/) {
  constexpr int kClearance = 5;
  setObjectName("MainMeetingLiveShadowViewUI");
  // The widget lies over the meeting's centre, so clicks must pass through to what is beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Margins of 3, 3, 3 and 87 put the frame 5 pixels outside the picture area.
  NewColumn(this, kPictureMargins - kClearance)->addWidget(NewFrame("frame_live_area"));
}

void MainMeetingLiveShadowView::create(VariantPtr value) {
  adopt(new MainMeetingLiveShadowViewUI(parentContainer(kFrameCenter)), value);
}

void MainMeetingLiveShadowView::notify(ViewEventCode code, VariantPtr value) {
  if (widget_ && code == live_shadow_event::kShow) widget_->setVisible(FlagOf(value, "open_live"));
}

}  // namespace client_mirel
