#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace client_mirel {

/// Plays the frames of a horizontal strip in a loop. Does nothing until it has an animation.
class SequenceImgControl : public QWidget {
  Q_OBJECT

 public:
  explicit SequenceImgControl(QWidget* parent = nullptr) : QWidget(parent) {}

  /// Fixes the widget's size to one frame. The interval of the first call stays for good.
  void SetAnimation(const QPixmap& strip, short count, int interval_ms);
  void StartClockwise();
  void StartCounterclockwise();
  /// Returns to the first frame.
  void Stop();
  void ClockwiseFinished();
  void CounterclockwiseFinished();

 signals:
  void SignalClockwiseFinished();
  void SignalCounterclockwiseFinished();

 public slots:
  void SlotUpdateClockwise();
  void SlotUpdateCounterclockwise();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer* NewTimer(int interval_ms, void (SequenceImgControl::*tick)());
  void ShowFrame(int index);

  int index_ = 0;  ///< Forward play shows this frame next, backward play the one before it.
  QTimer* clockwise_timer_ = nullptr;
  QTimer* counterclockwise_timer_ = nullptr;
  QPixmap current_frame_;
  QList<QPixmap> frames_;
};

}  // namespace client_mirel
