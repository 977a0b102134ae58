#pragma once

#include "view/member_panel/member_row.h"

class QCheckBox;

namespace client_mirel {

/// The row of a member who has applied to speak. A click anywhere on it toggles its tick, which
/// stays when the row is bound to someone else.
class ApplyListItem : public MemberRow {
  Q_OBJECT

 public:
  explicit ApplyListItem(QWidget* parent = nullptr);

  bool IsChecked() const;
  void SetChecked(bool checked);

 signals:
  void signalCheckedStateChanged(int state);

 protected:
  void mousePressEvent(QMouseEvent* /*event*/) override {}
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refreshState(OVFeedClient& client) override;

  QCheckBox* select_check_;
  QLabel* label_time_;
};

}  // namespace client_mirel
