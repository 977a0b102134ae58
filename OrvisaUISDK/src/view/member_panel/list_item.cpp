/*
 * Shows the lock, camera and microphone state of a member in the meeting, with a guide for sorting
 * by drag. A refresh reads the state from the member, while the setters change single icons in
 * between, until the next refresh overrides them. The host's opening of the camera is the
 * exception: it is kept in the row and wins over the member's own state. Both markers go through
 * showMarker, because they take their room from the texts.
 */
#include "view/member_panel/list_item.h"

#include <algorithm>

#include "base_view/style_sheets.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

enum MediaStatus { kMicroOff = 2, kMicroOn = 3, kCameraOff = 4, kCameraOn = 5 };

constexpr int kCameraGap = 16;
constexpr int kMicrophoneGap = 16;
constexpr int kMicrophoneRightMargin = 3;
constexpr int kToolTipMs = 2000;

}  // namespace

ListItem::ListItem(QWidget* parent)
    : MemberRow("ListItem", Presence::kJoined, parent),
      label_sort_guide_(NewIcon("label_sort_guide", 16)),
      label_lock_(NewIcon("label_lock", 20)),
      label_camera_(NewIcon("label_camera_on", 20)),
      label_mic_(NewIcon("label_micro_on", 20)) {
  label_sort_guide_->setToolTip(Localized("meeting_drag_to_sort"));
  label_sort_guide_->setToolTipDuration(kToolTipMs);
  columns()->insertWidget(0, label_sort_guide_);
  columns()->addWidget(label_lock_);
  columns()->addSpacing(kCameraGap);
  columns()->addWidget(label_camera_);
  columns()->addSpacing(kMicrophoneGap);
  columns()->addWidget(label_mic_);
  columns()->addSpacing(kMicrophoneRightMargin);
  label_sort_guide_->hide();
  label_lock_->hide();
}

// The comparison has to come before the base call, while GetClient still returns the previous
// member. Binding the same member again keeps the flag.
void ListItem::SetItem(OVFeedClient* client) {
  // It belongs to the member, who may now be in another row.
  if (client != GetClient()) camera_open_by_host_ = false;
  MemberRow::SetItem(client);
}

void ListItem::refreshState(OVFeedClient& client) {
  SetLockVisible(client.pinState != OVFeedClient::kPinNone);
  // An enabled stream without a device counts as off.
  SetVideoEnable(client.isVideoEnabled() && client.hasLocalVideoDevice());
  SetMicroEnable(client.isAudioEnabled() && client.hasLocalAudioDevice());
}

void ListItem::SetLockVisible(bool visible) { showMarker(label_lock_, visible); }

void ListItem::ShowSortGuide(bool visible) { showMarker(label_sort_guide_, visible); }

void ListItem::showMarker(QLabel* marker, bool visible) {
  // Equal values mean that a change is due: a hidden marker that is to be visible gives true on
  // both sides. isHidden reports the marker's own setting, so this also works while the whole list
  // is out of sight.
  if (marker->isHidden() != visible) return;
  marker->setVisible(visible);
  // Adds up both markers anew at each change, so the result does not depend on the order in which
  // they come and go.
  int markers = 0;
  for (const QLabel* each : {label_lock_, label_sort_guide_}) markers += each->isHidden() ? 0 : each->width();
  // Both markers leave less than the narrow width; past it the lock would cover the end of the name.
  setTextWidth(markers == 0 ? kWideTexts : std::min(kNarrowTexts, kWideTexts - markers));
}

void ListItem::SetVideoEnable(bool enabled) {
  Restyle(label_camera_, enabled || camera_open_by_host_ ? "label_camera_on" : "label_camera_off");
}

void ListItem::SetCameraOpenByHost(bool open) {
  // Set first because SetVideoEnable reads it. Passing false shows the camera as off until the
  // next refresh takes up the member's own state.
  camera_open_by_host_ = open;
  SetVideoEnable(open);
}

void ListItem::SetMicroEnable(bool enabled) {
  Restyle(label_mic_, enabled ? "label_micro_on" : "label_micro_off");
}

void ListItem::SetMediaStatus(int status) {
  // The number 3 turns the microphone icon on and 2 turns it off; 4 and 5 pass this line and reach
  // the camera.
  if (status == kMicroOff || status == kMicroOn) SetMicroEnable(status == kMicroOn);
  if (status == kCameraOff || status == kCameraOn) SetVideoEnable(status == kCameraOn);
}

}  // namespace client_mirel
