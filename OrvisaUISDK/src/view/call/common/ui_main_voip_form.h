#pragma once

class QFrame;
class QToolButton;
class QWidget;

/// The frame of both call windows: a title bar above the content, inside a transparent margin.
struct Ui_MainVoipFormUI {
  /// Makes `widget` a child of `window`, which has to adopt it as its central widget.
  void setupUi(QWidget* window);

  QWidget* widget = nullptr;
  QWidget* widget_bk = nullptr;
  QFrame* frame_top = nullptr;
  QToolButton* button_min = nullptr;
  QToolButton* button_max = nullptr;
  QToolButton* button_restore = nullptr;
  QToolButton* button_close = nullptr;
  QFrame* frame_content = nullptr;
};
