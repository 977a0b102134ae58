/*
 * Shows a styled label over the parent and hides it when a single-shot timer runs out. The typed
 * calls end in present(), which sets the style and the text before showToast(int) places the toast
 * and starts the timer. The label's text doubles as the sign that a toast is on display: the
 * timeout clears it, after which updatePosition() does nothing.
 */
#include "base_view/common/control/toast_ui.h"

#include <QBoxLayout>
#include <QLabel>
#include <algorithm>

namespace client_mirel {
namespace {

constexpr int kDefaultDelayMs = 5000;
constexpr int kMaxLineWidth = 220;
constexpr int kLabelPadding = 25;
constexpr double kLineSpacing = 1.3;
constexpr int kCenterTop = 40;
constexpr QPoint kLeftPosition(30, 80);

// %1 takes extra rules for the label. The second selector matches the object name given in
// setupUi().
constexpr char kLook[] =
    "QLabel{font-size:16px;font-family:\"Microsoft Yahei\";color:#FFFFFF;min-width:60px;min-height:40px;"
    "margin:0 10px 0 10px;%1}"
    "#toast_ui_widget{border:0px;background-color:#444444;min-height:40px;border-radius:3px;}";

// Estimates the height by filling lines character by character and carrying the excess over. With
// lines of 220, a text 500 wide passes the limit twice and counts as 3 lines; at a font height of
// 20 that makes 78.
int TextHeight(const QFontMetrics& metrics, const QString& text, int line_width) {
  int lines = 1;
  int run = 0;
  for (const QChar character : text) {
    run += metrics.horizontalAdvance(character);
    if (run > line_width) {
      ++lines;
      run -= line_width;
    }
  }
  // Text that wraps at words can take more lines than its characters add up to.
  const int wrapped = metrics.boundingRect(0, 0, line_width, 0, Qt::TextWordWrap, text).height();
  return std::max(static_cast<int>(lines * metrics.height() * kLineSpacing), wrapped);
}

}  // namespace

ToastUI::ToastUI(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
  label_->setWordWrap(true);
  // The default grows with the font and could wrap a text that was measured as one line.
  label_->setIndent(2);
  label_->setAlignment(Qt::AlignVCenter);
  // Toasts quote members' names, which must not be read as markup.
  label_->setTextFormat(Qt::PlainText);
  setupUi();

  hide_timer_.setSingleShot(true);
  connect(&hide_timer_, &QTimer::timeout, this, [this] {
    label_->clear();
    hide();
  });
  hide();
}

void ToastUI::setupUi() {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setObjectName("toast_ui_widget");
  // A subclass of QWidget does not paint a style sheet's background without this.
  setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(5, 5, 5, 5);
  row->setSpacing(5);
  row->addWidget(label_, 1, Qt::AlignHCenter);
  row->addSpacing(5);
}

void ToastUI::showToast(VariantPtr value) {
  const Variant* success = FindEntry(value, "messageType");
  const Variant* message = FindEntry(value, "message");
  const Variant* delay = FindEntry(value, "delay_ms");
  // A missing or mistyped entry drops the toast, except for the delay, which falls back to the
  // default.
  if (!success || !success->isBool() || !message || !message->isString()) return;
  showToast(success->asBool() ? Success : Error, QString::fromStdString(message->asConstString()),
            delay && delay->isInt64() ? static_cast<int>(delay->asInt64()) : kDefaultDelayMs);
}

void ToastUI::showToast(const MessageType& type, const QString& text, int ms) {
  if (type == Success) showSuccessToast(text, ms);
  if (type == Error) showErrorToast(text, ms);
}

void ToastUI::showSuccessToast(const QString& text, int ms) { present("", text, ms); }

void ToastUI::showErrorToast(const QString& text, int ms) { present("background-color:blue;", text, ms); }

void ToastUI::present(const QString& label_rules, const QString& text, int ms) {
  setStyleSheet(QString(kLook).arg(label_rules));
  label_->setText(text);
  showToast(ms);
}

void ToastUI::showToast(int ms) {
  updatePosition();
  // Starting a running timer restarts it, so a new toast gets its full time whatever was left of
  // the last one. QTimer takes no negative interval, hence the floor of 0.
  hide_timer_.start(std::max(ms, 0));
}

// Needs a parent, which updatePosition() checks before calling. A parent 1000 wide with one
// visible panel of 300 leaves 680.
int ToastUI::freeWidth() const {
  int width = parentWidget()->width() - 20;
  for (const auto& view : width_delta_views_) {
    const QWidget* widget = view ? view->getWidget() : nullptr;
    if (widget && widget->isVisible()) width -= widget->width();
  }
  return width;
}

void ToastUI::updatePosition() {
  const QString text = label_->text();
  if (text.isEmpty() || !parentWidget()) return;

  // The font comes from the style sheet, which is otherwise applied only on showing.
  ensurePolished();
  const QFontMetrics metrics = label_->fontMetrics();
  // Left-aligned toasts all have the full width; centred ones shrink to a short text. A text 100
  // wide gets a label of 125, and with 680 free the toast starts at x = 290.
  const int line_width =
      align_mode_ == Left ? kMaxLineWidth : std::min(kMaxLineWidth, metrics.horizontalAdvance(text));
  label_->setFixedSize(line_width + kLabelPadding, TextHeight(metrics, text, line_width));
  move(align_mode_ == Left ? kLeftPosition : QPoint((freeWidth() - line_width) / 2, kCenterTop));
  adjustSize();
  show();
  // Siblings created or raised later would otherwise cover the toast.
  raise();
}

}  // namespace client_mirel
