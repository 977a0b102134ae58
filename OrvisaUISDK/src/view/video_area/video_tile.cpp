/*
 * Draws one feed and keeps its look in step with the client's state. StateOf takes a snapshot,
 * refresh compares it with the last one, and present applies a changed one to the child widgets.
 * Frames flow only while the tile is visible and the state has video: bindLayer enforces this from
 * present and from the show and hide events. Until the layer reports a picture, the portrait
 * stands in for it.
 */
#include "view/video_area/video_tile.h"

#include <QMouseEvent>
#include <algorithm>

#include "ConferenceManager/conference_service.h"
#include "Model/feed_client.h"
#include "Utils/sdk_constants.h"
#include "base_view/common/control/render_layer.h"
#include "base_view/style_sheets.h"
#include "view/common/cached_look.h"
#include "view/common/form_parts.h"
#include "view/common/portrait.h"

namespace client_mirel {
namespace {

constexpr int kInset = 6;
constexpr int kPlateHeight = 22;
constexpr int kMarkHeight = 18;

/// A share carries no member data of its own.
const OVFeedClient& MemberOf(const OVFeedClient& feed) {
  // Falls back to the feed itself when the service or the owner cannot be found, so callers always
  // get a member to read.
  if (!feed.isShareScreen() || !feed.service) return feed;
  const OVFeedClient* owner = feed.service->GetClientWithUUID(feed.participantUUID());
  return owner ? *owner : feed;
}

}  // namespace

VideoTile::VideoTile(OVFeedClient* client, QWidget* parent, Dress dress)
    : QFrame(parent),
      client_(client),
      lifetime_(client->lifetime()),
      marked_(dress == kWithMarks),
      layer_(RenderLayer::Create(this)),
      portrait_(new Portrait(this)),
      speaking_border_(NewFrame("frame_speaking", this)),
      plate_(NewFrame("frame_name_plate", this)),
      plate_look_(new CachedLook(plate_)),
      sound_mark_(NewIcon("label_micro_on", 14)),
      name_label_(new ElidedLabel("label_016")),
      host_mark_(NewLabel("label_host_mark", Localized("meeting_tile_host"))),
      calling_mark_(NewLabel("label_calling_mark", Localized("meeting_tile_calling"))) {
  setObjectName("frame_tile");
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  host_mark_->setParent(this);
  calling_mark_->setParent(this);
  QHBoxLayout* row = NewRow(plate_, {5, 0, 7, 0}, 4);
  row->addWidget(sound_mark_);
  row->addWidget(name_label_);
  plate_->setVisible(marked_);
  new CachedLook(host_mark_);
  layer_->OnShowsPictureChanged([this] { showPortraitOrPicture(); });
  // Comes last because it uses the children set up above. The tile is not visible yet, so no feed
  // is bound until showEvent.
  present(StateOf(*client));
}

// The layer goes with the tile's children, after the portrait that it would tell.
VideoTile::~VideoTile() { layer_->OnShowsPictureChanged({}); }

VideoTile::State VideoTile::StateOf(const OVFeedClient& client) {
  const OVFeedClient& member = MemberOf(client);
  State state;
  state.name = QString::fromStdString(member.GetTranslationName());
  state.avatar = QString::fromStdString(member.avatar);
  state.share = client.isShareScreen();
  // A share needs only its media, while a camera must also be enabled.
  state.video = client.hasRTCMedia() && (state.share || client.isVideoEnabled());
  // A member without an audio device counts as muted, and so never as speaking.
  state.muted = member.audioMuted || !member.hasLocalAudioDevice();
  state.speaking = !state.muted && member.isSpeaking();
  state.host = member.isHost;
  state.calling = client.acceptStatus == MeetingAcceptStatusCalling && !client.isOnline();
  return state;
}

void VideoTile::refresh() {
  if (!client()) return;
  // Polls mostly find nothing new; comparing first spares the tile a restyle and a layout each
  // time.
  if (const State state = StateOf(*client()); state.fields() != state_.fields()) present(state);
  // Outside the comparison, since the mirror preference is not part of the state.
  layer_->SetNeedMirror();
}

void VideoTile::present(const State& state) {
  // Stored first, because showPortraitOrPicture and bindLayer read state_ rather than the
  // argument.
  state_ = state;
  setAccessibleName(state.name);
  if (marked_ && state.share) setCursor(Qt::PointingHandCursor);
  name_label_->setText(state.name);
  name_label_->setVisible(!state.name.isEmpty());
  portrait_->setPerson(state.name, state.avatar);
  layer_->GetWidget()->setVisible(state.video);
  showPortraitOrPicture();
  Restyle(sound_mark_, state.share      ? "label_share"
                       : state.muted    ? "label_micro_off"
                       : state.speaking ? "label_speaker_blue"
                                        : "label_micro_on");
  sound_mark_->setVisible(!state.calling);
  speaking_border_->setVisible(marked_ && state.speaking && !state.share);
  host_mark_->setVisible(marked_ && state.host && !state.share && !state.calling);
  calling_mark_->setVisible(state.calling);
  bindLayer(isVisible());
  // Follows the new texts, as the name plate's width depends on them.
  arrange();
}

void VideoTile::offerUnlock(bool user_is_host) {
  if (!client()) return;
  // Anyone may undo a pin of their own, but only the host one that holds for everyone.
  const int pin = client()->pinState;
  const bool offered =
      pin == OVFeedClient::kPinWatchedLocally || (pin == OVFeedClient::kPinForEveryone && user_is_host);
  if (offered && !unlock_button_) {
    unlock_button_ = NewTextButton("unlock_button", ButtonLook::kSecondary, Localized("meeting_tile_unlock"));
    unlock_button_->setIcon(ImageIcon("icon_lock_line.svg"));
    unlock_button_->setParent(this);
    connect(unlock_button_, &QPushButton::clicked, this, [this] {
      // The pin state is read at the click, as it may have changed since the button was made.
      if (client()) emit unlockClicked(client()->pinState);
    });
    // The button did not exist at the last layout, so it needs a place now.
    arrange();
  }
  if (unlock_button_) unlock_button_->setVisible(offered);
}

void VideoTile::release() {
  // Cleared first, so that nothing run by the steps below can reach the client. Deletion waits for
  // the event loop, which keeps the tile valid if one of its own signals led here.
  client_ = nullptr;
  bindLayer(false);
  hide();
  deleteLater();
}

void VideoTile::bindLayer(bool visible) {
  layer_->BindFeedClient(visible && state_.video ? client() : nullptr, false);
}

void VideoTile::showPortraitOrPicture() { portrait_->setVisible(!state_.video || !layer_->ShowsPicture()); }

void VideoTile::arrange() {
  // Applies the style sheet's fonts before the size hints below are read.
  ensurePolished();
  layer_->SetGeometry(0, 0, width(), height());
  speaking_border_->setGeometry(rect());

  // A 446x334 tile would give 133 and is held to 120; a 136x76 one gives 30.
  const int diameter = std::clamp(std::min(width(), height()) * 2 / 5, 24, 120);
  portrait_->setDiameter(diameter);
  // Keeps the portrait 2 pixels clear of the name plate. At 136x76 the centred top would be 23,
  // but this limit moves it up to 16.
  const int lowest = height() - kInset - kPlateHeight - diameter - 2;
  portrait_->move((width() - diameter) / 2, std::min((height() - diameter) / 2, lowest));

  // Drops the cached size hint, which may belong to the previous name.
  plate_->layout()->invalidate();
  plate_->setGeometry(kInset, height() - kInset - kPlateHeight,
                      std::min(plate_->sizeHint().width(), width() - 2 * kInset), kPlateHeight);
  plate_->layout()->activate();
  plate_look_->forget();
  // Both marks share one corner; present never shows the host mark while the member is being
  // called.
  for (QLabel* mark : {host_mark_, calling_mark_}) {
    mark->setGeometry(kInset, kInset, mark->sizeHint().width(), kMarkHeight);
  }
  if (unlock_button_) {
    unlock_button_->adjustSize();
    unlock_button_->move(width() - kInset - unlock_button_->width(), kInset);
  }
}

void VideoTile::showEvent(QShowEvent* /*event*/) { bindLayer(true); }

void VideoTile::hideEvent(QHideEvent* /*event*/) { bindLayer(false); }

void VideoTile::resizeEvent(QResizeEvent* /*event*/) { arrange(); }

void VideoTile::mousePressEvent(QMouseEvent* event) {
  // Any other press goes on to the window, which is dragged by it.
  event->setAccepted(marked_ && state_.share && event->button() == Qt::LeftButton);
  if (event->isAccepted()) emit clicked();
}

}  // namespace client_mirel
