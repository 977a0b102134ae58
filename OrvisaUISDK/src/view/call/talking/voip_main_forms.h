#pragma once

#include <QWidget>

#include "base_view/variant.h"
#include "view/call/common/picture_stand_in.h"
#include "view/call/common/voip_header_form_ui.h"

class QBoxLayout;
class QToolButton;

namespace client_mirel {

class VoipMainTalkingFormUI;

inline constexpr QSize kMiniPanelSize(260, 164);

/// What lies over the big picture in one size of the call window.
class CallSizeForm : public QWidget {
  Q_OBJECT

 public:
  /// Takes the header's keys and "camera_open". The header stands in for a camera that is off, and for
  /// one that is on until the big picture shows it.
  void updateInfo(const VariantPtr& party);
  /// Whether the big picture shows a picture.
  void setPictureShown(bool shown);

 signals:
  /// True enters that size, false returns to the normal one.
  void signalChangeWinSize(bool mini);
  void signalChangeWinFull(bool full);

 protected:
  /// How the form's layout lies on it; empty `margins` are the style's, with 20 pixels at the bottom.
  struct Frame {
    QMargins margins;
    int spacing;
    QMargins corner_margins;
    int corner_spacing;
  };

  CallSizeForm(const char* name, VoipHeaderFormUI::Size header_size, const Frame& frame, QWidget* parent);

  /// Adds a button to the top right corner that emits `signal` with `value`.
  void addSizeButton(QToolButton* button, void (CallSizeForm::*signal)(bool), bool value);

  VoipHeaderFormUI* const header_;
  QBoxLayout* const column_;

 private:
  QBoxLayout* const corner_;
  PictureStandIn stand_in_;
};

/// A size that has room for the talking bar.
class CallBarForm : public CallSizeForm {
 public:
  void enterSuccess();
  void startTime();
  /// Takes "b_micro_open" and "b_camera_open".
  void udpateBtnsInfo(const VariantPtr& devices);

 protected:
  CallBarForm(const char* name, VoipHeaderFormUI::Size header_size, const Frame& frame,
              QMargins header_margins, QWidget* parent);

 private:
  VoipMainTalkingFormUI* const bar_;
};

class VoipMainFormUI : public CallBarForm {
 public:
  explicit VoipMainFormUI(QWidget* parent);
};

/// Its buttons work from the start.
class VoipMainFullFormUI : public CallBarForm {
 public:
  explicit VoipMainFullFormUI(QWidget* parent);
};

class VoipMainMiniFormUI : public CallSizeForm {
 public:
  explicit VoipMainMiniFormUI(QWidget* parent);
};

}  // namespace client_mirel
