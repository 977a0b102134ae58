#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

namespace client_mirel {

/// Draws a widget and its children once, and from then on copies that picture. For what lies over a video,
/// and would otherwise be styled and typeset again with every frame.
class CachedLook : public QGraphicsEffect {
 public:
  /// The widget owns it.
  explicit CachedLook(QWidget* widget);

  /// Call it when the widget or a child has changed.
  void forget();

 protected:
  void draw(QPainter* painter) override;

 private:
  QPixmap look_;
  QPoint corner_;
};

}  // namespace client_mirel
