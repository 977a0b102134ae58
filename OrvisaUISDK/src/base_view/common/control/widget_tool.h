#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>

class QGraphicsDropShadowEffect;
class QLabel;
class QWidget;

namespace client_mirel {

/// Stateless drawing, text and image helpers. GUI thread only.
class QWidgetTool {
 public:
  // Each reuses the widget's effect when it is of the right kind, and otherwise replaces it.
  static void setShadow(int x, int y, int blur, const QColor& color, QWidget* widget);
  static void setShadow(const QGraphicsDropShadowEffect* model, QWidget* widget);
  static void setOpacity(QWidget* widget, double opacity);

  // For use inside the widget's paint handler. Its style-sheet background goes on top.
  static void drawRadius(QWidget* widget, int rx, int ry);
  static void drawRadiusAndLineGradient(QWidget* widget, int rx, int ry, int gradient_width,
                                        const std::string& from_color, const std::string& to_color, int y,
                                        int height);
  static void drawRect(QWidget* widget, const QRect& rect, const QColor& color);
  static void paintText(QLabel* label, const QString& text);

  /// Elides the label's text to `width` pixels.
  static void setDotInsteadText(QLabel* label, int width);
  /// Inserts a line feed after each character that reaches `max_width`. Returns the widest line,
  /// plus `extra` and a gap when `extra` is not 0.
  static int calculateBreakLine(QString& text, int extra, int pixel_size, int max_width);
  /// The first line, cut with "..." to fit.
  static QString setSingleLineRemarks(const std::wstring& text, int indent, int pixel_size, int width,
                                      bool bold);
  /// Puts the text without line breaks into `out` and returns its width, with `extra` as above.
  static int getSingleLineText(const std::wstring& text, QString& out, int extra, int pixel_size, bool bold);
  static QString setDotInsteadOutRangeText(const std::wstring& text, int max_chars);
  static int calculateLineWidth(const std::wstring& text, int point_size);

  /// Shrinks the size to fit, keeping its proportions. A size without area stays as it is.
  static void calculateScaleInfo(int& width, int& height, int max_width, int max_height);
  /// Transparent when the file does not load.
  static QPixmap ninePatch(const QString& path, int horizontal_edge, int vertical_edge, int width,
                           int height);
  /// Also loads a file whose name suggests another format.
  static bool openImage(QImage& image, const std::wstring& path);
  /// Makes opaque white transparent and everything else opaque.
  static QPixmap setToWhite(const QPixmap& pixmap);
};

}  // namespace client_mirel
