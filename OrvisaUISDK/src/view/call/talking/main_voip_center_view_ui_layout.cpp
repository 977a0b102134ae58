/*
 * Lays out the connected call and decides which party fills which picture. setupLayout() stacks
 * pictures and forms, resizeEvent() places them, and showParties() gives out the large and the
 * small role according to swapped_. Swapping or changing the size first alters the state kept here
 * and then sends kRefresh, so that the next description of the call redraws the content. In mini
 * size the small frame is hidden and the big picture shows the peer.
 */
#include <QEvent>
#include <array>

#include "manager/payload.h"
#include "manager/voip_user_info.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_picture.h"
#include "view/call/talking/main_voip_center_view_ui.h"
#include "view/call/talking/voip_main_forms.h"
#include "view/call/talking/voip_main_video_form_ui.h"
#include "view/common/form_parts.h"
#include "view/video_area/center_form.h"

namespace client_mirel {
namespace {

// Holds the picture of 120 by 80 with an edge of 1 on each side.
constexpr QRect kSmallFrame(540, 50, 122, 82);
constexpr QSize kSmallPicture(120, 80);
constexpr QPoint kInsideSmallFrame(1, 1);
constexpr int kFullScreenScale = 3;
constexpr int kFullScreenRightGap = 20;

// Borrows both pointers from the call's record. Either may be null, whatever the other is.
struct Party {
  OVFeedClient* client;
  const VoipUserInfo* info;
};

/// `side` is "self" or "peer".
Party PartyOf(const VariantPtr& call, const std::string& side) {
  // For "peer" the keys are "peer_render" and "peer_info". The casts are right only if the sender
  // stored exactly these types.
  return {static_cast<OVFeedClient*>(Entry(call, side + "_render").asVoidPt()),
          static_cast<const VoipUserInfo*>(Entry(call, side + "_info").asVoidPt())};
}

void ShowVideo(CallPicture& picture, const Party& party) {
  picture.bind(party.client, true);
  // Missing details count as a closed camera. The client is bound in either case, and a null one
  // clears the picture.
  picture.setWanted(party.info && party.info->camera_open);
}

void ShowLarge(CallPicture& picture, CallSizeForm& form, const Party& party) {
  ShowVideo(picture, party);
  // Without details the form keeps what it showed before.
  if (!party.info) return;
  form.updateInfo(MakeVariantMap({{"peer_name", party.info->user_name},
                                  {"avatar_image_path", party.info->avatar_image_path},
                                  {"peer_info", party.info->user_info},
                                  {"peer_id", party.info->user_id},
                                  {"camera_open", party.info->camera_open}}));
}

}  // namespace

void MainVoipCenterViewUI::setupLayout() {
  // Each widget lies over those made before it.
  Ui_MainMettingCenterFormUI form;
  form.setupUi(this);
  big_picture_ = new CallPicture("voip_big_picture", form.frame);
  main_form_ = new VoipMainFormUI(form.frame);
  full_form_ = new VoipMainFullFormUI(form.frame);
  small_frame_ = NewFrame("frame_bk_3", form.frame);
  small_picture_ = new CallPicture("voip_small_picture", small_frame_);
  video_form_ = new VoipMainVideoFormUI(small_frame_);
  swap_overlay_ = NewNamed<QLabel>("voip_swap", small_frame_);
  // A QLabel has no click signal, so eventFilter() catches the press. The overlay is the last
  // child made in the small frame and therefore gets the mouse before the picture and the name.
  swap_overlay_->installEventFilter(this);
  mini_form_ = new VoipMainMiniFormUI(this);
  full_form_->hide();
  mini_form_->hide();
  placeToastIn(this);

  // Holds plain pointers and is captured by value below, since the callback outlives this array.
  const std::array<CallSizeForm*, 3> size_forms{main_form_, full_form_, mini_form_};
  for (const CallSizeForm* size_form : size_forms) {
    connect(size_form, &CallSizeForm::signalChangeWinSize, this, &MainVoipCenterViewUI::slotChangeWinSize);
    connect(size_form, &CallSizeForm::signalChangeWinFull, this, &MainVoipCenterViewUI::slotChangeWinFull);
  }
  // Every size shows the big picture's party, and the one it changes to may have been described before.
  big_picture_->onShowsPictureChanged([this, size_forms] {
    for (CallSizeForm* size_form : size_forms) size_form->setPictureShown(big_picture_->showsPicture());
  });
  small_picture_->onShowsPictureChanged(
      [this] { video_form_->setPictureShown(small_picture_->showsPicture()); });
}

void MainVoipCenterViewUI::resizeEvent(QResizeEvent* /*event*/) {
  big_picture_->setGeometry(rect());
  full_form_->setGeometry(rect());

  const bool full = size_ == CallWindowSize::kFull;
  const int scale = full ? kFullScreenScale : 1;
  QRect frame(kSmallFrame.topLeft(), kSmallFrame.size() * scale);
  // At a width of 1920 the frame is 3 * 122 = 366 wide, so its left edge is at 1920 - 366 - 20 =
  // 1534. The top stays at 50.
  if (full) frame.moveLeft(width() - frame.width() - kFullScreenRightGap);
  small_frame_->setGeometry(frame);
  // The name and avatar keep their small size in full screen.
  const QRect picture(kInsideSmallFrame, kSmallPicture * scale);
  small_picture_->setGeometry(picture);
  video_form_->move(kInsideSmallFrame);
  swap_overlay_->setGeometry(picture);
}

void MainVoipCenterViewUI::showParties(const VariantPtr& call, CallBarForm& form) {
  const Party own = PartyOf(call, "self");
  const Party peer = PartyOf(call, "peer");
  // With swapped_ set, the user is large and the peer small. Both names refer to the locals above,
  // so nothing is copied.
  const Party& large = swapped_ ? own : peer;
  const Party& small = swapped_ ? peer : own;
  ShowLarge(*big_picture_, form, large);

  ShowVideo(*small_picture_, small);
  if (small.info) {
    video_form_->updateInfo(MakeVariantMap({{"name", small.info->user_name},
                                            {"avatar_image_path", small.info->avatar_image_path},
                                            {"camera_open", small.info->camera_open}}));
  }
  // The buttons follow the user's own devices, whichever picture shows the user.
  if (own.info) {
    form.udpateBtnsInfo(
        MakeVariantMap({{"b_camera_open", own.info->camera_open}, {"b_micro_open", own.info->micro_open}}));
  }
}

void MainVoipCenterViewUI::initMini(const VariantPtr& peer) {
  // swapped_ is passed over but not reset, so the user's choice is back when the mini size ends.
  ShowLarge(*big_picture_, *mini_form_, PartyOf(peer, "peer"));
}

void MainVoipCenterViewUI::removeClientBind(const VariantPtr& /*unused*/) {
  small_picture_->bind(nullptr, false);
  big_picture_->bind(nullptr, false);
}

bool MainVoipCenterViewUI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == swap_overlay_ && event->type() == QEvent::MouseButtonPress) slotSwitchInfo();
  // The press is not swallowed; the base class sees it as well.
  return CallScreenUI::eventFilter(watched, event);
}

void MainVoipCenterViewUI::slotSwitchInfo() {
  swapped_ = !swapped_;
  // Carries the new role, so swapped_ has to be turned over first. The pictures themselves change
  // places when the refresh below leads to showParties().
  send(talk_event::kBigPictureHD, MakeVariantMap({{"b_switch", swapped_}}));
  send(talk_event::kRefresh);
}

void MainVoipCenterViewUI::slotChangeWinSize(bool b_mini) {
  changeSize(b_mini ? CallWindowSize::kMini : CallWindowSize::kNormal);
}

void MainVoipCenterViewUI::slotChangeWinFull(bool b_full) {
  changeSize(b_full ? CallWindowSize::kFull : CallWindowSize::kNormal);
}

void MainVoipCenterViewUI::changeSize(CallWindowSize size) {
  // The window no longer follows once the call has been hung up.
  if (isEnding()) return;
  // Comes before the messages below: initUI() chooses the form by it, and resizeEvent() scales the
  // small frame by it once the window changes.
  size_ = size;
  main_form_->setVisible(size == CallWindowSize::kNormal);
  mini_form_->setVisible(size == CallWindowSize::kMini);
  small_frame_->setVisible(size != CallWindowSize::kMini);
  // Shown in full screen only while the mouse moves.
  full_form_->hide();
  // The form that now becomes visible may hold old details, as showParties() fills one form at a
  // time.
  send(talk_event::kRefresh);
  // Sent last, when the forms already match the new size. changeWinSize() casts the number back to
  // a CallWindowSize.
  View::notifyPath(route::kVoipMain, talk_event::kChangeWindowSize, MakeVariantMap({{"i_viewsize", size}}));
}

void MainVoipCenterViewUI::showControlBar(const VariantPtr& request) {
  // A request that arrives after full screen has been left is ignored; otherwise the full form
  // could appear over another size.
  if (size_ == CallWindowSize::kFull) full_form_->setVisible(Entry(request, "show_full_ui").asBool());
}

}  // namespace client_mirel
