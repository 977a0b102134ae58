#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

/// The edge of a bubble that carries its arrow.
enum DIRECT : int { DIRECT_LEFT = 1, DIRECT_TOP = 2, DIRECT_RIGHT = 3, DIRECT_BOTTOM = 4 };

/// A speech bubble of 206 x 64 with one line of text and a close button.
class BubbleTipsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BubbleTipsWidget(QWidget* parent = nullptr);

  void setBackColor(int red, int green, int blue, int alpha);
  /// Takes effect with the next `setContent`.
  void setContentColor(int red, int green, int blue, int alpha);
  /// `position` is a fraction of the edge's length. Until this is called there is no arrow.
  void setDirect(DIRECT direction, double position);
  void setContent(const QString& text);
  void setLeftTopMargin(int left, int top);

 public slots:
  void slotClickClose() { hide(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPolygonF arrow() const;

  QLabel* label_;
  QColor back_color_ = Qt::white;
  QColor content_color_ = Qt::black;
  DIRECT direction_{};
  double arrow_position_ = 0.75;
};
