#pragma once

#include <QWidget>

#include "base_view/variant.h"

class QBoxLayout;
class QLabel;

namespace client_mirel {

class VoipHeaderFormUI;

/// The layout of the outgoing, incoming and failed call: the peer's header above a lower form.
class VoipCallingFormUI : public QWidget {
 public:
  /// Over the camera preview the frame is transparent; elsewhere it is the dark panel.
  enum Backdrop { kTransparent, kDarkPanel };

  /// Lies in the top left corner of `parent`, and takes over `lower_form`.
  VoipCallingFormUI(QWidget* lower_form, Backdrop backdrop, const QSize& size, QWidget* parent);

  void updateInfo(const VariantPtr& record);
  void setAvatarImagePath(const VariantPtr& update);

  /// Makes `form` a lower form with a centred status line; returns the centred row for its buttons.
  static QBoxLayout* LayOutStatusAndButtons(QWidget* form, QLabel* status);

 private:
  VoipHeaderFormUI* const header_;
};

}  // namespace client_mirel
