#pragma once

#include <QTimer>

#include "view/member_panel/member_row.h"

class QPushButton;

namespace client_mirel {

class SequenceImgControl;

/// The row of an invited member who is not in the meeting. It times the ring of one who is being
/// called, and marks them as not answering when it runs out.
class ListItemOffline : public MemberRow {
  Q_OBJECT

 public:
  explicit ListItemOffline(QWidget* parent = nullptr);

  void SetItem(OVFeedClient* client) override;
  /// Also stores the right in the member.
  void SetCallEnable(bool enabled);

 signals:
  /// The member is to be called again.
  void signalCallSelf();
  /// The ring time has run out.
  void signalCallingOut();

 public slots:
  /// The row shows the call only at its next refresh.
  void slotCallBtnClicked();

 private:
  void refreshState(OVFeedClient& client) override { SetStatus(client); }
  void SetStatus(const OVFeedClient& client);
  void SetTimer(const OVFeedClient& client) override;
  void setRinging(bool ringing);
  void ringOut();

  QLabel* label_status_;
  QPushButton* button_call_;
  SequenceImgControl* animation_;
  QTimer ring_timer_;
};

}  // namespace client_mirel
