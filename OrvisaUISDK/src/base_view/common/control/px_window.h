#pragma once

#include <QMainWindow>
#include <string>

#include "base_view/variant.h"

class QHBoxLayout;
class QHoverEvent;
class QLabel;
class QToolButton;

namespace client_mirel {

/// Base of the top-level windows: no system frame, dragged by any point, resized by its borders,
/// maximised by a double click.
///
/// A derived window makes the widgets of its frame, stores them in the protected members and then
/// calls `PXWindow::setupUi`, which styles and connects them. Members left null are skipped.
class PXWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit PXWindow(QWidget* parent = nullptr);

  virtual void setupUi(VariantPtr value);
  /// Lays the title bar out, for windows whose form has not.
  virtual void setupLayout(VariantPtr value);

  void setTitleStyleNormal(const QString& style);
  void setTitleStyleMaxmized(const QString& style);
  void setTitleHeightNormal(int height);
  /// The height while maximised.
  void setTitleHeight(int height);
  void setTitleVisible(bool visible);
  void setEnableGoback(bool enabled);
  void setEnableMinimize(bool enabled);
  void setEnableMaxmize(bool enabled);
  void setEnableDrag(bool enabled) { drag_enabled_ = enabled; }
  void setEnableResize(bool enabled) { resize_enabled_ = enabled; }

  void updateWindowTitle(const QString& title);
  void setTitle(const std::string& title) { updateWindowTitle(QString::fromStdString(title)); }
  void setWindowDebugInfo(const QString& text);
  void setTitleDebugInfo(const std::string& text) { setWindowDebugInfo(QString::fromStdString(text)); }
  /// Appends the resource ":/Resources/<name>.css", if there is one, to the window's style sheet.
  void loadStyleSheet(const QString& name);

 protected slots:
  virtual void minimizeWindow();
  virtual void maxmizeWindow();
  virtual void restorWindow();
  /// Enters or leaves full screen.
  virtual void fullScreenWindow();
  /// The close button was clicked. What that means is the derived window's business.
  virtual void closeWindow() {}

 protected:
  virtual void hoverMove(QHoverEvent* event);
  void hoverEnter(QHoverEvent* event);
  void hoverLeave(QHoverEvent* event);
  /// Finds the border under a global position and shows its cursor.
  void judgeRegionSetCursor(const QPoint& global_position);

  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  QWidget* central_widget_ = nullptr;
  QWidget* frame_container_ = nullptr;  ///< The visible frame, inset in `central_widget_`.
  QWidget* content_area_ = nullptr;
  QWidget* title_bar_ = nullptr;
  QWidget* title_separator_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLabel* debug_label_ = nullptr;
  QToolButton* goback_button_ = nullptr;  ///< The derived window connects this one.
  QToolButton* minimize_button_ = nullptr;
  QToolButton* maximize_button_ = nullptr;
  QToolButton* restore_button_ = nullptr;
  QToolButton* full_screen_button_ = nullptr;
  QToolButton* close_button_ = nullptr;
  /// Stops dragging and resizing. A window with a full-screen mode of its own sets it too.
  bool full_screen_ = false;

 private:
  struct TitleLook {
    QString style;
    int height = 40;
  };

  void setupButtons();
  void setupLabels();
  void applyTitleLook(const TitleLook& look);
  void showSizeButton(bool maximized);
  void updateTitleMargin();
  bool fillsScreen() const;
  void dragBordersTo(const QPoint& global_position);

  TitleLook normal_look_;
  TitleLook maximized_look_;
  QHBoxLayout* title_layout_ = nullptr;
  bool drag_enabled_ = true;
  bool resize_enabled_ = true;
  bool goback_enabled_ = true;
  bool minimize_enabled_ = true;
  bool maximize_enabled_ = true;
  bool maximized_before_full_screen_ = false;
  bool left_button_down_ = false;
  Qt::Edges resize_region_;  ///< The borders under the cursor; two in a corner.
  QPoint drag_offset_;       ///< From the cursor to the window's corner.
};

}  // namespace client_mirel
