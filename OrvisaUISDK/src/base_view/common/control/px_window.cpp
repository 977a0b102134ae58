/*
 * Builds the title bar of a window without a system frame and switches the window between its
 * normal, maximised and full-screen states. setupUi styles and connects widgets that are already
 * stored in the members, and setupLayout puts the same widgets into one row. Two title looks are
 * kept side by side: a setter stores into one of them and touches the bar at once if that state is
 * current, and the maximise and restore slots apply the stored look. The full-screen flag set here
 * is shared with the mouse handling, which stops dragging and resizing while it is true.
 */
#include "base_view/common/control/px_window.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr QSize kButtonSize(40, 28);
constexpr int kFrameInset = 5;
constexpr int kTitleIndent = 15;

constexpr char kButtonStyle[] =
    "QToolButton{border:none;background-color:transparent;color:#565A5F;}"
    "QToolButton:hover {background-color:transparent;color:#3296FA;change-cursor: cursor('PointingHand');}";
constexpr char kCloseButtonStyle[] =
    "QToolButton{border:none;background-color:transparent;color:#565A5F;}"
    "QToolButton:hover {background-color:#E81123;color:#FFFFFF;change-cursor: cursor('PointingHand');}";

void SetVisible(QWidget* widget, bool visible) {
  if (widget) widget->setVisible(visible);
}

void StyleLabel(QLabel* label, const char* style, int point_size) {
  QFont font = getTextFont();
  font.setPointSize(point_size);
  label->setFont(font);
  label->setStyleSheet(style);
  // QLabel guesses the format by default, so a title such as "<b>x</b>" would lose its tags; plain
  // text shows it as typed.
  label->setTextFormat(Qt::PlainText);
}

}  // namespace

PXWindow::PXWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
}

void PXWindow::setupUi(VariantPtr /*value*/) {
  // Without tracking, Qt delivers moves only while a button is down, and the cursor would not be
  // updated over a border. The central widget lies over the window, so it needs tracking as well.
  if (central_widget_) central_widget_->setMouseTracking(true);
  setMouseTracking(true);
  // Changing the flags hides a window that is already on screen, so setupUi belongs before the
  // first show.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowIcon(QIcon("images/icon_mirelo_gov.svg"));
  setupButtons();
  setupLabels();
  if (title_separator_) {
    title_separator_->setFixedHeight(1);
    title_separator_->setStyleSheet("background-color: rgb(228, 228, 228);");
  }
}

void PXWindow::setupButtons() {
  // One row a button. A null slot leaves the button unconnected. The restore button starts hidden
  // because it takes turns with the maximise button.
  const struct {
    QToolButton* button;
    const char* glyph;
    int font_px;
    const char* style;
    bool shown;
    void (PXWindow::*slot)();
  } rows[] = {
      {goback_button_, glyph::kBack, 12, kButtonStyle, goback_enabled_, nullptr},
      {minimize_button_, glyph::kMinimize, 16, kButtonStyle, minimize_enabled_, &PXWindow::minimizeWindow},
      {maximize_button_, glyph::kMaximize, 16, kButtonStyle, maximize_enabled_, &PXWindow::maxmizeWindow},
      {restore_button_, glyph::kRestore, 16, kButtonStyle, false, &PXWindow::restorWindow},
      {full_screen_button_, glyph::kFullScreen, 16, kButtonStyle, true, &PXWindow::fullScreenWindow},
      {close_button_, glyph::kClose, 16, kCloseButtonStyle, true, &PXWindow::closeWindow},
  };
  for (const auto& row : rows) {
    if (!row.button) continue;
    row.button->setFixedSize(kButtonSize);
    row.button->setFont(getFontIcon(row.font_px));
    row.button->setText(iconFontString(row.glyph));
    row.button->setStyleSheet(row.style);
    row.button->setCursor(Qt::PointingHandCursor);
    row.button->setToolTip({});
    // A button to be shown is left alone: a child that was never hidden appears together with its
    // parent.
    if (!row.shown) row.button->hide();
    // A second setupUi would connect again, and one click would then enter and leave full screen
    // at once. The slots are virtual, so a derived window's override is what runs.
    if (row.slot) connect(row.button, &QToolButton::clicked, this, row.slot);
  }
}

void PXWindow::setupLabels() {
  if (title_label_) {
    StyleLabel(title_label_, "color:black;", 11);
    title_label_->setFixedHeight(30);
  }
  if (debug_label_) {
    StyleLabel(debug_label_, "color:red;", 10);
    debug_label_->setAlignment(Qt::AlignHCenter);
    debug_label_->setCursor(Qt::PointingHandCursor);
  }
}

void PXWindow::setupLayout(VariantPtr /*value*/) {
  if (!title_bar_) return;
  title_layout_ = new QHBoxLayout(title_bar_);
  title_layout_->setSpacing(0);
  updateTitleMargin();
  const auto add = [this](QWidget* widget, Qt::Alignment alignment) {
    if (widget) title_layout_->addWidget(widget, 0, alignment);
  };
  add(goback_button_, Qt::AlignVCenter);
  add(title_label_, Qt::AlignVCenter);
  // The stretch takes the spare width, which keeps the title at the left and pushes the debug
  // label and the buttons to the right.
  title_layout_->addStretch();
  add(debug_label_, Qt::AlignVCenter);
  for (QToolButton* button :
       {minimize_button_, maximize_button_, restore_button_, full_screen_button_, close_button_}) {
    add(button, Qt::AlignTop);
  }
}

void PXWindow::updateTitleMargin() {
  // isVisibleTo answers as if the window were already shown, so the margin is right before the
  // first show. With the back button the margin is 0, without it 15.
  const bool has_goback = goback_button_ && goback_button_->isVisibleTo(this);
  if (title_layout_) title_layout_->setContentsMargins(has_goback ? 0 : kTitleIndent, 0, 0, 0);
}

void PXWindow::resizeEvent(QResizeEvent* event) {
  if (central_widget_) central_widget_->resize(event->size());
  if (frame_container_) {
    // At 800 by 600 the normal frame starts at (5, 5) and measures 790 by 590; maximised, it
    // starts at (0, 0) and fills the window.
    const int inset = isMaximized() ? 0 : kFrameInset;
    frame_container_->setGeometry(QRect({}, event->size()).adjusted(inset, inset, -inset, -inset));
  }
  updateTitleMargin();
  QMainWindow::resizeEvent(event);
}

void PXWindow::setTitleStyleNormal(const QString& style) {
  normal_look_.style = style;
  if (title_bar_ && !isMaximized()) title_bar_->setStyleSheet(style);
}

void PXWindow::setTitleStyleMaxmized(const QString& style) {
  maximized_look_.style = style;
  if (title_bar_ && isMaximized()) title_bar_->setStyleSheet(style);
}

// A height set while the window is maximised leaves the bar as it is and takes effect in
// restorWindow.
void PXWindow::setTitleHeightNormal(int height) {
  normal_look_.height = height;
  if (title_bar_ && !isMaximized()) title_bar_->setFixedHeight(height);
}

void PXWindow::setTitleHeight(int height) {
  maximized_look_.height = height;
  if (title_bar_ && isMaximized()) title_bar_->setFixedHeight(height);
}

void PXWindow::setTitleVisible(bool visible) { SetVisible(title_bar_, visible); }

void PXWindow::setEnableGoback(bool enabled) {
  // Kept as well as applied, because the button may not exist yet; setupButtons reads the flag
  // later.
  goback_enabled_ = enabled;
  SetVisible(goback_button_, enabled);
}

void PXWindow::setEnableMinimize(bool enabled) {
  minimize_enabled_ = enabled;
  SetVisible(minimize_button_, enabled);
}

void PXWindow::setEnableMaxmize(bool enabled) {
  maximize_enabled_ = enabled;
  SetVisible(maximize_button_, enabled);
}

void PXWindow::updateWindowTitle(const QString& title) {
  if (title_label_) title_label_->setText(title);
}

void PXWindow::setWindowDebugInfo(const QString& text) {
  if (debug_label_) debug_label_->setText(text);
}

void PXWindow::loadStyleSheet(const QString& name) {
  // If the resource cannot be opened, the style sheet stays unchanged. Loading the same name twice
  // appends its rules twice.
  QFile file(":/Resources/" + name + ".css");
  if (file.open(QIODevice::ReadOnly)) setStyleSheet(styleSheet() + QString::fromUtf8(file.readAll()));
}

void PXWindow::applyTitleLook(const TitleLook& look) {
  if (!title_bar_) return;
  title_bar_->setFixedHeight(look.height);
  title_bar_->setStyleSheet(look.style);
}

void PXWindow::showSizeButton(bool maximized) {
  SetVisible(maximize_button_, !maximized);
  SetVisible(restore_button_, maximized);
}

void PXWindow::minimizeWindow() { showMinimized(); }

void PXWindow::maxmizeWindow() {
  // The look is chosen by name, since isMaximized() still reports the old state here.
  applyTitleLook(maximized_look_);
  showMaximized();
  showSizeButton(true);
}

void PXWindow::restorWindow() {
  applyTitleLook(normal_look_);
  showNormal();
  showSizeButton(false);
}

void PXWindow::fullScreenWindow() {
  full_screen_ = !full_screen_;
  if (full_screen_) {
    // Read before showFullScreen(), which clears the maximised state.
    maximized_before_full_screen_ = isMaximized();
    showFullScreen();
    // With both size buttons hidden, a double click does nothing in full screen.
    SetVisible(restore_button_, false);
    SetVisible(maximize_button_, false);
  } else {
    showNormal();
    // showNormal() has cleared the full-screen state, so a window that was maximised before has to
    // be maximised again.
    if (maximized_before_full_screen_) showMaximized();
    showSizeButton(maximized_before_full_screen_);
  }
  setEnableMinimize(!full_screen_);
}

}  // namespace client_mirel
