#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <string>

class QProgressBar;

namespace client_mirel {

/// The string table's text.
QString Localized(const char* key);
std::string LocalizedUtf8(const char* key);
/// With `value` in place of its "%s".
QString Localized(const char* key, const QString& value);

/// A layout on `owner`; without one, to be added to another layout.
QHBoxLayout* NewRow(QWidget* owner, QMargins margins = {}, int spacing = 0);
QVBoxLayout* NewColumn(QWidget* owner, QMargins margins = {}, int spacing = 0);

// `style` is an object name that the style sheets know.
QFrame* NewFrame(const char* style, QWidget* parent = nullptr);
/// A frame that fills `owner`.
QFrame* NewFillingFrame(const char* style, QWidget* owner);
/// Of a fixed size, if one is given.
QPushButton* NewStyledButton(const char* style, const QString& text = {}, const QSize& size = {});
/// Never reads its text as markup.
QLabel* NewLabel(const char* style, const QString& text = {});
QLabel* NewIcon(const char* style, int size);

/// A thin bar from 0 to 100.
QProgressBar* NewProgressLine();

template <class Widget>
Widget* NewNamed(const char* object_name, QWidget* parent = nullptr) {
  auto* widget = new Widget(parent);
  widget->setObjectName(object_name);
  return widget;
}

enum class ButtonLook { kPrimary, kSecondary, kDanger, kLink };

// These buttons take their look from a property, which leaves `name` free to identify them.
QPushButton* NewTextButton(const char* name, ButtonLook look, const QString& text);
/// `icon` is a file in the images folder.
QPushButton* NewIconButton(const char* name, const QString& icon, const QString& tip);
QIcon ImageIcon(const QString& file);

/// One line of plain text that ends in an ellipsis where it does not fit.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(const char* style, const QString& text = {});

  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace client_mirel
