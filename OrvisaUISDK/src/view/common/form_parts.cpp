/*
 * Makes the layouts, labels, buttons and frames that forms are put together from, and looks up
 * their texts. Most helpers return a new object that gets its parent once the caller places it in
 * a layout. Object names and the "look" property are set here for the style sheets to match, so
 * changing either changes how a widget is drawn.
 */
#include "view/common/form_parts.h"

#include <QPainter>
#include <QProgressBar>

#include "manager/toast_text.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {
namespace {

template <typename Layout>
Layout* NewLayout(QWidget* owner, QMargins margins, int spacing) {
  auto* layout = new Layout(owner);
  // Without these two calls Qt would take margins and spacing from the style, so a default of zero
  // would not mean none.
  layout->setContentsMargins(margins);
  layout->setSpacing(spacing);
  return layout;
}

QLabel* Dress(QLabel* label, const char* style, const QString& text) {
  label->setObjectName(style);
  // Keeps Qt from guessing the format: a name such as "<b>Al</b>" is shown as typed.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

QPushButton* NewButton(const char* name, const char* look) {
  auto* button = new QPushButton;
  button->setObjectName(name);
  button->setProperty("look", look);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

QString Localized(const char* key) { return MeetingApplication::Instance().getLocalizedQString(key); }

std::string LocalizedUtf8(const char* key) { return MeetingApplication::Instance().getLocalizedString(key); }

QString Localized(const char* key, const QString& value) {
  const std::string pattern = MeetingApplication::Instance().getLocalizedString(key);
  return QString::fromStdString(FormatToast(pattern, value.toStdString()));
}

QHBoxLayout* NewRow(QWidget* owner, QMargins margins, int spacing) {
  return NewLayout<QHBoxLayout>(owner, margins, spacing);
}

QVBoxLayout* NewColumn(QWidget* owner, QMargins margins, int spacing) {
  return NewLayout<QVBoxLayout>(owner, margins, spacing);
}

QFrame* NewFrame(const char* style, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(style);
  return frame;
}

QFrame* NewFillingFrame(const char* style, QWidget* owner) {
  QFrame* frame = NewFrame(style);
  // The column becomes the layout of `owner`, which can have just one, so `owner` must not have a
  // layout yet.
  NewColumn(owner)->addWidget(frame);
  return frame;
}

QPushButton* NewStyledButton(const char* style, const QString& text, const QSize& size) {
  auto* button = NewNamed<QPushButton>(style);
  button->setText(text);
  button->setCursor(Qt::PointingHandCursor);
  // The default QSize is -1 by -1 and not valid, which leaves the size to the layout. 0 by 0 is
  // valid and would be fixed.
  if (size.isValid()) button->setFixedSize(size);
  return button;
}

QLabel* NewLabel(const char* style, const QString& text) { return Dress(new QLabel, style, text); }

QLabel* NewIcon(const char* style, int size) {
  QLabel* icon = NewLabel(style);
  icon->setFixedSize(size, size);
  return icon;
}

QProgressBar* NewProgressLine() {
  auto* bar = new QProgressBar;
  bar->setObjectName("progress_line");
  bar->setTextVisible(false);
  bar->setFixedHeight(4);
  return bar;
}

QPushButton* NewTextButton(const char* name, ButtonLook look, const QString& text) {
  // Indexed by ButtonLook, so the order must match the enum: kDanger is 2 and gives "danger". A
  // new enumerator needs its entry here, or the index runs past the end.
  constexpr const char* kLooks[] = {"primary", "secondary", "danger", "link"};
  QPushButton* button = NewButton(name, kLooks[static_cast<int>(look)]);
  button->setText(text);
  return button;
}

QPushButton* NewIconButton(const char* name, const QString& icon, const QString& tip) {
  QPushButton* button = NewButton(name, "icon");
  button->setFixedSize(32, 32);
  button->setIconSize({20, 20});
  button->setIcon(ImageIcon(icon));
  button->setToolTip(tip);
  // The button has no text, so screen readers get the tip as its name.
  button->setAccessibleName(tip);
  return button;
}

QIcon ImageIcon(const QString& file) { return QIcon("images/" + file); }

ElidedLabel::ElidedLabel(const char* style, const QString& text) { Dress(this, style, text); }

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  const QRect area = contentsRect();
  // simplified() turns line breaks into spaces, which keeps the text on one line. In an area 100
  // pixels wide, text of up to 101 pixels stays whole.
  QPainter(this).drawText(area, static_cast<int>(alignment()),
                          fontMetrics().elidedText(text().simplified(), Qt::ElideRight, area.width() + 1));
}

}  // namespace client_mirel
