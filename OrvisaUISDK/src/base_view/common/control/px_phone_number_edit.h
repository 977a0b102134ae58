#pragma once

#include <QLineEdit>

class QLabel;

namespace client_mirel {

/// A line edit with an area code and a separator inside its left end.
class PXPhoneNumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit PXPhoneNumberEdit(QWidget* parent = nullptr);

  void setAreaCode(const QString& code);
  QString getAreaCode() const;
  void setSepPixmap(const QPixmap& pixmap);

 private:
  void setupUi();
  void setupLayout();

  QLabel* area_code_ = nullptr;
  QLabel* separator_ = nullptr;
};

}  // namespace client_mirel
