/*
 * Shows a shared screen with its owner's camera beside the toolbar. The model publishes a pair of
 * feeds, the view passes them to the widget's showShare and tells the parent window whether a
 * share is on display. Meanwhile the widget's timer refreshes the tiles and sends a poll that the
 * view forwards to the model. Both tiles follow their feeds through Retarget, so a repeated share
 * keeps its picture.
 */
#include "view/video_area/main_meeting_share_view.h"

#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/meeting_window/window_events.h"
#include "view/video_area/area_metrics.h"
#include "view/video_area/video_tile.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

constexpr int kHeadingHeight = 44;
/// Fits into the footer, beside the toolbar.
constexpr QSize kCameraSize(136, 76);

void Retarget(VideoTile*& tile, OVFeedClient* client, QWidget* parent) {
  // A tile whose client is gone answers null and so fails this test, which gets it replaced even
  // for an equal address.
  if (tile && client && tile->client() == client) return;
  if (tile) tile->release();
  // A null client leaves the caller's pointer null, which the other methods read as no tile.
  tile = client ? new VideoTile(client, parent, VideoTile::kPictureOnly) : nullptr;
  if (tile) tile->show();
}

}  // namespace

void MainMeetingShareViewUI::setupUi(VariantPtr /*value*/) {
  setObjectName("MainMeetingShareViewUI");
  heading_ = new QWidget(this);
  owner_label_ = new ElidedLabel("label_001");
  QPushButton* back =
      NewTextButton("share_return_button", ButtonLook::kSecondary, Localized("meeting_share_return"));
  connect(back, &QPushButton::clicked, this, [this] { notifyView(kReturn); });
  QHBoxLayout* row = NewRow(heading_, {16, 0, kPictureMargins.right(), 0}, 8);
  row->addWidget(NewIcon("label_share", 18));
  row->addWidget(owner_label_, 1);
  row->addWidget(back);

  // Runs while hidden too: the layout of the meeting host's own share is reported from here.
  poll_timer_.callOnTimeout([this] { poll(); });
  poll_timer_.start(kPollPeriod);
}

void MainMeetingShareViewUI::showShare(OVFeedClient* share, OVFeedClient* owner) {
  // Set again by each call that brings a share, so the next poll reports b_type_change as true
  // once.
  first_poll_of_share_ = share != nullptr;
  Retarget(screen_, share, this);
  // Without a share the camera goes too, whatever owner was passed.
  Retarget(camera_, share ? owner : nullptr, this);
  arrange();
  refresh();
  setVisible(share != nullptr);
}

void MainMeetingShareViewUI::refresh() {
  if (!screen_) return;
  screen_->refresh();
  if (camera_) camera_->refresh();
  // The tile of a share takes its name from the owning member, so this works without a camera
  // tile.
  owner_label_->setText(Localized("meeting_share_owner", screen_->name()));
}

void MainMeetingShareViewUI::removeClientBind() {
  poll_timer_.stop();
  showShare(nullptr, nullptr);
}

void MainMeetingShareViewUI::poll() {
  // No event tells of a share's stream or its owner's name arriving after the share itself.
  refresh();
  notifyView(kPoll, MakeVariantMap({{"b_type_change", std::exchange(first_poll_of_share_, false)},
                                    {"share_type", "pc"}}));
}

void MainMeetingShareViewUI::arrange() {
  heading_->setGeometry(0, 0, width(), kHeadingHeight);
  QRect picture = rect().marginsRemoved(kPictureMargins);
  // Moving the top edge keeps the bottom one: at 912x678 the picture runs from y 44 to 586, where
  // the footer begins.
  picture.setTop(kHeadingHeight);
  if (screen_) screen_->setGeometry(picture);
  // QRect::right() is the last pixel inside, hence the 1. At 912x678 the corner is (768, 594),
  // which leaves 8 pixels above and below the camera within the footer.
  const QPoint corner(picture.right() + 1 - kCameraSize.width(),
                      height() - (kFooterHeight + kCameraSize.height()) / 2);
  if (camera_) camera_->setGeometry({corner, kCameraSize});
}

void MainMeetingShareViewUI::resizeEvent(QResizeEvent* /*event*/) { arrange(); }

void MainMeetingShareView::create(VariantPtr value) {
  adopt(new MainMeetingShareViewUI(parentContainer(kFrameCenter)), value);
  bindModel("MainMeetingShareViewModel");
  observe(property::kShareClient, [this](const VariantPtr& feeds) {
    showShare(PointerOf<OVFeedClient>(feeds, "share_client"),
              PointerOf<OVFeedClient>(feeds, "online_client"));
  });
  observe(property::kRemoveClientBind, [this](const VariantPtr&) { widget_->removeClientBind(); });
  observe(property::kUpdateMeetingShareInfo, [this](const VariantPtr&) { widget_->refresh(); });
  activate();
  sendAction(share_action::kInit);
}

void MainMeetingShareView::dispose() {
  // Goes straight to the widget, so the parent gets no kShareViewShown from here.
  if (widget_) widget_->removeClientBind();
  WidgetView::dispose();
}

void MainMeetingShareView::notify(ViewEventCode code, VariantPtr value) {
  if (!widget_) return;
  if (code == MainMeetingShareViewUI::kPoll) sendAction(share_action::kUpdateMeetingShare, value);
  if (code == MainMeetingShareViewUI::kReturn) {
    sendAction(share_action::kReturnMeeting);
    // Hides the share at once, without waiting for the model to publish an empty pair.
    showShare(nullptr, nullptr);
  }
}

void MainMeetingShareView::showShare(OVFeedClient* share, OVFeedClient* owner) {
  widget_->showShare(share, owner);
  notifyParent(window_event::kShareViewShown, MakeVariantMap({{"shown", share != nullptr}}));
}

}  // namespace client_mirel
