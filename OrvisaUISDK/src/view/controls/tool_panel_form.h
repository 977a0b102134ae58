#pragma once

class CustomCombobox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace client_mirel {
class PXRedPointButton;
}

/// The widgets of the tool panel, which owns them. The optional sections start hidden.
struct Ui_MeetingToolPanelUI {
  explicit Ui_MeetingToolPanelUI(QWidget* panel);

  QCheckBox* checkbox_speaker;
  QCheckBox* checkbox_auto_mute;
  /// Takes that switch's place while members must apply to speak.
  QPushButton* locked_auto_mute;
  QCheckBox* checkbox_allow_invite;
  QCheckBox* checkbox_allow_call;
  QLabel* label_spliter_2;

  QFrame* frame_record;
  QLabel* label_record_icon;
  QLabel* label_record_status;
  QCheckBox* checkbox_record;

  QFrame* frame_live;
  QCheckBox* checkbox_live;
  QFrame* frame_live_1;  ///< What follows, shown while live is on.
  CustomCombobox* range_list;
  QFrame* frame_range_select;
  QLabel* label_8;  ///< The caption of the chosen audience.
  QPushButton* pushButton_range_select;
  QPushButton* pushbutton_copy;
  client_mirel::PXRedPointButton* approval_button;  ///< Never shown.

 private:
  void buildRecordSection();
  void buildLiveSection();
};
