#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QVector>
#include <string>

#include "base_view/view_info.h"

class QPushButton;
class QToolButton;
class QWidget;

namespace client_mirel {

/// The glyphs of the icon fonts.
namespace glyph {
inline constexpr char kMinimize[] = "&#xe6ef;";
inline constexpr char kRestore[] = "&#xe6f0;";
inline constexpr char kMaximize[] = "&#xe6f1;";
inline constexpr char kClose[] = "&#xe6f2;";
inline constexpr char kFullScreen[] = "&#xe6f3;";
inline constexpr char kClear[] = "&#xe6f6;";
inline constexpr char kBack[] = "&#xe778;";
inline constexpr char kEyeClosed[] = "&#xe8f5;";
inline constexpr char kEyeOpen[] = "&#xe902;";
inline constexpr char kSearch[] = "&#xeb6c;";
}  // namespace glyph

/// The application font at a pixel size.
QFont getFontInPx(int px, bool bold);
QString getFontQss(int px, bool bold);
int getTextContentWidthInWidget(const QWidget* widget, const QString& text);
/// The family that hand-painted texts ask for. Where it is absent the application font stands in.
QFont getTextFont();
QFont getTextFont(int px);

QFont getFontIcon(int px);
QFont getFontQnIcon(int px);
QFont getFontAltIcon(int px);
/// The code of a reference such as "&#xe902;"; 0 when there is none.
int iconFontText(const std::string& code);
/// That glyph as a text to draw in an icon font.
QString iconFontString(const std::string& code);
QIcon iconFontToIcon(int size, const QColor& color, const std::string& code);

/// Also shows the widget.
void moveToScreenCenter(QWidget* widget);
/// Without a window, `moveToScreenCenter`.
void moveToWindowCenter(QWidget* widget, QWidget* window);
/// Centres on all screens taken together.
void moveToDesktopCenter(QWidget* widget);
/// All zero for a null widget.
ViewInfo getInfo(QWidget* widget);
/// Fixes the button's width to fit content that is `width` wide.
void setButtonSize(QPushButton* button, int width);

/// The batch operations skip null entries.
class ViewHelper {
 public:
  ViewHelper() = delete;

  static QToolButton* newToolButton(const QString& text, QWidget* parent);
  static void batSetFixWidth(const QVector<QWidget*>& widgets, int width);
  static void batSetFixHeight(const QVector<QWidget*>& widgets, int height);
  static void groupWidgetIds(const QVector<QWidget*>& widgets, const QString& name);
  static void batSetCursor(const QVector<QWidget*>& widgets, const QCursor& cursor);

  /// Both do nothing unless a screen is routed as "LoginView".
  static void switchToLoginView();
  static void showLoginViewToast(const std::string& message, bool success);
};

}  // namespace client_mirel
