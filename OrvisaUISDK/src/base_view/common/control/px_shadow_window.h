#pragma once

#include <QWidget>

namespace client_mirel {

/// A window that paints a shadow around another one and follows it. Make it with `new`: it deletes
/// itself when its target is closed or destroyed.
class PXShadowWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PXShadowWindow(QWidget* parent = nullptr);

  void bindToWidget(QWidget* target);
  void adjustPostion(QWidget* target, const QPoint& pos);
  void adjustSize(QWidget* target, const QSize& size);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* panel_ = nullptr;  ///< Lies under the target and casts the shadow.
};

}  // namespace client_mirel
