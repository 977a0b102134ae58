#pragma once

#include <QComboBox>

/// A combo box that tells when its list has closed.
class CustomCombobox : public QComboBox {
  Q_OBJECT

 public:
  explicit CustomCombobox(QWidget* parent = nullptr) : QComboBox(parent) {}

  void hidePopup() override {
    QComboBox::hidePopup();
    emit signalHidePopup();
  }

 signals:
  void signalHidePopup();
};
