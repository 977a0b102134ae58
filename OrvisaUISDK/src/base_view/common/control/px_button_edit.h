#pragma once

#include <QLineEdit>

class QPushButton;

namespace client_mirel {

/// A line edit with a button inside its right end.
class PXButtonEdit : public QLineEdit {
  Q_OBJECT

 public:
  /// With a text button, which only emits `buttonClicked`.
  explicit PXButtonEdit(const QString& text, QWidget* parent = nullptr);
  /// With an eye that masks and unmasks the text. It starts open.
  explicit PXButtonEdit(QWidget* parent = nullptr);

  /// Toggles the eye, whatever the argument says.
  void setEyeOpen(bool);
  void setIconSize(const QSize& size);

 signals:
  void buttonClicked(bool checked);

 private:
  void addButton();
  void setTextButton();
  void setIconButton();

  bool eye_open_ = false;
  QPushButton* const button_;
};

}  // namespace client_mirel
