#include "base_view/common/control/px_search_edit.h"

#include <QLabel>
#include <QToolButton>

#include "base_view/style_sheets.h"
#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr char clear_button_style[] =
    "QToolButton{border:none;background-color:rgb(238, 238, 238);color:#565A5F;}";
constexpr int kGlyphPx = 16;

}  // namespace

void QPXSearchEidt::setupUi() {
  if (const QString sheet = BundledStyleSheet("qlineedit"); !sheet.isEmpty()) setStyleSheet(sheet);

  clear_button_ = ViewHelper::newToolButton(iconFontString(glyph::kClear), this);
  clear_button_->hide();
  clear_button_->setFixedSize(24, 24);
  clear_button_->setCursor(Qt::PointingHandCursor);
  clear_button_->setFont(getFontIcon(kGlyphPx));
  clear_button_->setStyleSheet(clear_button_style);

  icon_label_ = new QLabel(iconFontString(glyph::kSearch), this);
  icon_label_->setFont(getFontIcon(kGlyphPx));
  icon_label_->setStyleSheet("background-color:transparent;");

  connect(this, &QLineEdit::textChanged, this, &QPXSearchEidt::textChanged);
  connect(clear_button_, &QToolButton::clicked, this, &QPXSearchEidt::clearText);
  setupLayout();
}

void QPXSearchEidt::setupLayout() {
  if (!clear_button_) return;
  clear_button_->move(width() - clear_button_->width() - 3, (height() - clear_button_->height()) / 2);
  icon_label_->setGeometry(4, (height() - kGlyphPx) / 2, kGlyphPx + 1, kGlyphPx + 1);
}

void QPXSearchEidt::textChanged(const QString& text) {
  if (clear_button_) clear_button_->setVisible(!text.isEmpty());
}

void QPXSearchEidt::clearText() { clear(); }

void QPXSearchEidt::resizeEvent(QResizeEvent* event) {
  setupLayout();
  QLineEdit::resizeEvent(event);
}

void QPXSearchEidt::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit editFocusChanged(true);
}

void QPXSearchEidt::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit editFocusChanged(false);
}

}  // namespace client_mirel
