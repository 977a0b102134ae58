#pragma once

#include "view/member_panel/member_row.h"

namespace client_mirel {

/// The row of a member who is in the meeting.
class ListItem : public MemberRow {
  Q_OBJECT

 public:
  explicit ListItem(QWidget* parent = nullptr);

  void SetItem(OVFeedClient* client) override;
  void SetLockVisible(bool visible);
  /// The camera also shows as on while the host has opened it.
  void SetVideoEnable(bool enabled);
  void SetCameraOpenByHost(bool open);
  bool cameraOpenByHost() const { return camera_open_by_host_; }
  void SetMicroEnable(bool enabled);
  /// Takes the number of a media event; those that say nothing of microphone or camera are ignored.
  void SetMediaStatus(int status);
  void ShowSortGuide(bool visible);

 private:
  void refreshState(OVFeedClient& client) override;
  void showMarker(QLabel* marker, bool visible);

  QLabel* label_sort_guide_;
  QLabel* label_lock_;
  QLabel* label_camera_;
  QLabel* label_mic_;
  bool camera_open_by_host_ = false;
};

}  // namespace client_mirel
