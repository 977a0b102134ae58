#pragma once

class QFrame;
class QGridLayout;
class QVBoxLayout;
class QWidget;

/// The empty video area of the meeting window and of the call screens. Its widget owns the parts.
class Ui_MainMettingCenterFormUI {
 public:
  void setupUi(QWidget* form);

  QVBoxLayout* verticalLayout_3 = nullptr;
  QFrame* frame = nullptr;  ///< Fills the form.
  QVBoxLayout* verticalLayout = nullptr;
  QFrame* frame_top = nullptr;
  QGridLayout* grid_layout = nullptr;
};
