#pragma once

#include <QLineEdit>

class QLabel;
class QToolButton;

namespace client_mirel {

/// A rounded search field whose clear button shows while there is text.
class QPXSearchEidt : public QLineEdit {
  Q_OBJECT

 public:
  explicit QPXSearchEidt(QWidget* parent = nullptr) : QLineEdit(parent) {}

  /// The owner calls this once, after construction.
  void setupUi();

 signals:
  void editFocusChanged(bool focused);

 public slots:
  /// Hides the signal of the same name: connect to `&QLineEdit::textChanged`.
  void textChanged(const QString& text);
  void clearText();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void setupLayout();

  QToolButton* clear_button_ = nullptr;
  QLabel* icon_label_ = nullptr;
};

}  // namespace client_mirel
