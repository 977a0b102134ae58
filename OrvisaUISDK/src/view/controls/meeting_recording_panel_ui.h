#pragma once

#include <QTimer>
#include <QWidget>

namespace client_mirel {

/// Tells the host that the meeting is being recorded. Hidden until `startShow`.
class MeetingRecordingPanelUI : public QWidget {
  Q_OBJECT

 public:
  explicit MeetingRecordingPanelUI(QWidget* parent = nullptr);

  /// Shows the notice for six seconds from now.
  void startShow();

 public slots:
  void slotClickKnow();

 private:
  void setupUi();

  QTimer timer_;
};

}  // namespace client_mirel
