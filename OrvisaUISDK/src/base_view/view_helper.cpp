/*
 * Collects small widget chores that screens share: fonts sized in pixels, icon glyphs, centring
 * and changes to whole lists of widgets. A glyph reference is parsed to a number by
 * `iconFontText`, becomes a one-character text in `iconFontString`, and is painted into a pixmap
 * by `iconFontToIcon`. The login helpers address their view by path and send it a map, so callers
 * need no pointer to it.
 */
#include "base_view/view_helper.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <cstdlib>

#include "base_view/base_view.h"

namespace client_mirel {
namespace {

constexpr char kLoginViewPath[] = "LoginView";
constexpr int kLoginRedirectTarget = 1010;
constexpr int kButtonPaddingPx = 6;

QFont IconFont(const char* family, int px) {
  QFont font(family);
  font.setPixelSize(px);
  // Coloured fringes would show on glyphs drawn over translucent windows.
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Uses the widget's current size, so size it before centring. An 800 pixel wide widget in an area
// 1920 wide at x 0 lands at 560; one wider than the area starts left of it.
void MoveToCenterOf(QWidget* widget, const QRect& area) {
  widget->move(area.x() + (area.width() - widget->width()) / 2,
               area.y() + (area.height() - widget->height()) / 2);
}

template <typename Operation>
void ForEachWidget(const QVector<QWidget*>& widgets, Operation operation) {
  for (QWidget* widget : widgets) {
    if (widget) operation(widget);
  }
}

}  // namespace

QFont getFontInPx(int px, bool bold) {
  QFont font = QApplication::font();
  font.setPixelSize(px);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QString getFontQss(int px, bool bold) {
  // The weight is written only for bold, so without it a weight set elsewhere still applies. 14
  // and true give "font-size: 14px;font-weight: bold;".
  return QString("font-size: %1px;").arg(px) + (bold ? "font-weight: bold;" : "");
}

int getTextContentWidthInWidget(const QWidget* widget, const QString& text) {
  return widget->fontMetrics().horizontalAdvance(text);
}

QFont getTextFont() { return QFont("Microsoft YaHei"); }

QFont getTextFont(int px) {
  QFont font = getTextFont();
  font.setPixelSize(px);
  return font;
}

QFont getFontIcon(int px) { return IconFont("iconfont", px); }
QFont getFontQnIcon(int px) { return IconFont("vrn-iconfont", px); }
QFont getFontAltIcon(int px) { return IconFont("qemt-iconfont", px); }

int iconFontText(const std::string& code) {
  // In "&#xe902;" the "x" is at index 2. Hexadecimal reading starts behind it and stops at the
  // ";", which gives 0xe902, or 59650.
  const size_t marker = code.find_first_of("xX");
  if (marker == std::string::npos) return 0;
  return static_cast<int>(std::strtol(code.c_str() + marker + 1, nullptr, 16));
}

// A `QChar` holds one 16-bit unit, so a code has to fit into 0xFFFF, as those in `glyph` do.
QString iconFontString(const std::string& code) { return QChar(iconFontText(code)); }

QIcon iconFontToIcon(int size, const QColor& color, const std::string& code) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined content, so it is cleared before the glyph is painted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setFont(getFontIcon(size));
  painter.setPen(color);
  painter.drawText(pixmap.rect(), iconFontString(code), QTextOption());
  // Painting has to end before the pixmap is handed on to the icon.
  painter.end();
  return QIcon(pixmap);
}

void moveToScreenCenter(QWidget* widget) {
  if (!widget) return;
  const int number = QApplication::desktop()->screenNumber(widget);
  // `value` gives null for a number outside the list, including the -1 of a widget on no screen.
  // The widget is then shown where it is.
  if (const QScreen* screen = QGuiApplication::screens().value(number)) {
    MoveToCenterOf(widget, screen->geometry());
  }
  widget->show();
}

void moveToWindowCenter(QWidget* widget, QWidget* window) {
  if (!window) {
    moveToScreenCenter(widget);
  } else if (widget) {
    // The target is in global coordinates, so this suits top-level widgets. This branch does not
    // show the widget, while the one without a window does.
    MoveToCenterOf(widget, QRect(window->mapToGlobal(QPoint()), window->size()));
  }
}

void moveToDesktopCenter(QWidget* widget) { MoveToCenterOf(widget, QApplication::desktop()->rect()); }

ViewInfo getInfo(QWidget* widget) {
  if (!widget) return {};
  return {widget->pos(), widget->mapToGlobal(QPoint()), widget->width(), widget->height()};
}

void setButtonSize(QPushButton* button, int width) {
  QSizePolicy policy = button->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Fixed);
  button->setSizePolicy(policy);
  // The padding is added on top: a width of 80 fixes the button at 86 pixels.
  button->setFixedWidth(width + kButtonPaddingPx);
}

QToolButton* ViewHelper::newToolButton(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  return button;
}

void ViewHelper::batSetFixWidth(const QVector<QWidget*>& widgets, int width) {
  ForEachWidget(widgets, [&](QWidget* widget) { widget->setFixedWidth(width); });
}

void ViewHelper::batSetFixHeight(const QVector<QWidget*>& widgets, int height) {
  ForEachWidget(widgets, [&](QWidget* widget) { widget->setFixedHeight(height); });
}

void ViewHelper::groupWidgetIds(const QVector<QWidget*>& widgets, const QString& name) {
  // Style sheets select by object name, so one "#name" rule can then style the whole group.
  ForEachWidget(widgets, [&](QWidget* widget) { widget->setObjectName(name); });
}

void ViewHelper::batSetCursor(const QVector<QWidget*>& widgets, const QCursor& cursor) {
  ForEachWidget(widgets, [&](QWidget* widget) { widget->setCursor(cursor); });
}

void ViewHelper::switchToLoginView() {
  // The int is stored as Int64, so the receiver has to read it with `asInt64`.
  View::notifyPath(kLoginViewPath, view_event::kRedirect, MakeVariantMap({{"target", kLoginRedirectTarget}}));
}

void ViewHelper::showLoginViewToast(const std::string& message, bool success) {
  View::notifyPath(kLoginViewPath, view_event::kToast,
                   MakeVariantMap({{"messageType", success}, {"message", message}}));
}

}  // namespace client_mirel
