#pragma once

#include <QTimer>
#include <QVector>
#include <QWidget>
#include <memory>

#include "base_view/base_view.h"

class QLabel;

namespace client_mirel {

/// A short plain-text message laid over its parent. A new one replaces the one on display.
class ToastUI : public QWidget {
  Q_OBJECT

 public:
  enum MessageType { Success, Error };
  enum AlignMode { Center, Left };

  explicit ToastUI(QWidget* parent);

  /// Takes {"messageType": Bool (true for success), "message": String, "delay_ms": Int64}; the
  /// delay is optional. Anything else shows nothing.
  virtual void showToast(VariantPtr value);
  virtual void showToast(const MessageType& type, const QString& text, int ms);
  virtual void showSuccessToast(const QString& text, int ms);
  virtual void showErrorToast(const QString& text, int ms);
  void showToast(int ms);

  void setAlignMode(AlignMode mode) { align_mode_ = mode; }
  /// Side panels: while visible, they narrow the area in which the toast is centred.
  void setWidthDeltaViews(const QVector<std::shared_ptr<BaseQtView>>& views) { width_delta_views_ = views; }
  /// Sizes, places and shows the toast, unless it has timed out.
  void updatePosition();

 private:
  void setupUi();
  void present(const QString& label_rules, const QString& text, int ms);
  int freeWidth() const;

  AlignMode align_mode_ = Center;
  QLabel* const label_;
  QTimer hide_timer_;
  QVector<std::shared_ptr<BaseQtView>> width_delta_views_;
};

}  // namespace client_mirel
