#include "view/controls/tool_panel_form.h"

#include <QCheckBox>
#include <QListView>

#include "base_view/common/control/custom_combobox.h"
#include "base_view/common/control/px_red_point_button.h"
#include "view/controls/widget_parts.h"
#include "view/texts.h"

namespace {

using namespace client_mirel;
using namespace client_mirel::parts;

constexpr QSize kSwitchSize{40, 24};
constexpr int kRowSpacing = 15;

QLabel* Caption(const char* text_key) { return Label("label_007", Text(text_key)); }

QLabel* Divider() {
  QLabel* divider = Label("label_splite_001");
  divider->setFixedHeight(1);
  return divider;
}

QHBoxLayout* Row(QWidget* left, QWidget* right, QWidget* owner = nullptr) {
  auto* row = Box<QHBoxLayout>(owner);
  row->addWidget(left);
  row->addStretch();
  row->addWidget(right);
  return row;
}

/// Also makes the switch.
QHBoxLayout* SwitchRow(const char* text_key, QCheckBox*& box, QWidget* owner = nullptr) {
  box = Named<QCheckBox>("checkbox_switch");
  box->setAccessibleName(Text(text_key));
  box->setCursor(Qt::PointingHandCursor);
  box->setFixedSize(kSwitchSize);
  return Row(Caption(text_key), box, owner);
}

}  // namespace

Ui_MeetingToolPanelUI::Ui_MeetingToolPanelUI(QWidget* panel) {
  panel->setObjectName("MeetingToolPanelUI");
  auto* column = Box<QVBoxLayout>(FillingFrame(panel, "frame_right"), kRowSpacing, {16, 15, 16, 0});
  column->addLayout(SwitchRow("meeting_toolbar_label_1", checkbox_speaker));

  QHBoxLayout* auto_mute_row = SwitchRow("meeting_toolbar_label_3", checkbox_auto_mute);
  locked_auto_mute = Button("button_auto_mute_locked", {}, kSwitchSize);
  locked_auto_mute->setStyleSheet("border-image: url(images/switch_disable.png);");
  auto_mute_row->addWidget(locked_auto_mute);
  column->addLayout(auto_mute_row);

  column->addWidget(Divider());
  column->addLayout(SwitchRow("meeting_toolbar_label_4", checkbox_allow_invite));
  column->addLayout(SwitchRow("meeting_toolbar_label_5", checkbox_allow_call));
  label_spliter_2 = Divider();
  buildRecordSection();
  buildLiveSection();
  column->addWidget(label_spliter_2);
  column->addWidget(frame_record);
  column->addWidget(frame_live);
  column->addStretch();

  for (QWidget* optional :
       std::initializer_list<QWidget*>{locked_auto_mute, label_spliter_2, frame_record, frame_live,
                                       frame_live_1, frame_range_select, approval_button}) {
    optional->hide();
  }
}

void Ui_MeetingToolPanelUI::buildRecordSection() {
  frame_record = Named<QFrame>("frame_record");
  label_record_icon = Label("label_record_001");
  label_record_icon->setFixedSize(16, 16);
  label_record_status = Label("label_024", Text("meeting_toolbar_label_unrecord"));
  QHBoxLayout* row = SwitchRow("meeting_toolbar_label_9", checkbox_record, frame_record);
  row->insertSpacing(1, 12);
  row->insertWidget(2, label_record_icon);
  row->insertSpacing(3, 5);
  row->insertWidget(4, label_record_status);
}

void Ui_MeetingToolPanelUI::buildLiveSection() {
  range_list = Named<CustomCombobox>("comboBox_range");
  range_list->setView(new QListView);
  range_list->addItems({Text("meeting_toolbar_range_all"), Text("meeting_toolbar_range_partially")});
  range_list->setCursor(Qt::PointingHandCursor);
  range_list->setFixedHeight(26);

  pushButton_range_select = Button("button_arrow_right", Text("meeting_toolbar_label_onlyme"));
  pushButton_range_select->setIcon(QIcon("images/icon_arrow_right_gray.svg"));
  pushButton_range_select->setIconSize({18, 18});
  // Puts the icon after the text.
  pushButton_range_select->setLayoutDirection(Qt::RightToLeft);
  frame_range_select = Named<QFrame>("frame_range_select");
  frame_range_select->setFixedHeight(30);
  auto* summary_row = Box<QHBoxLayout>(frame_range_select);
  summary_row->addWidget(Caption("meeting_toolbar_label_8"));
  summary_row->addWidget(pushButton_range_select, 1);

  pushbutton_copy = Button("button_text_002", Text("meeting_toolbar_button_copy"));
  pushbutton_copy->setFixedHeight(32);
  approval_button = Named<PXRedPointButton>("toolbutton_text_001");
  approval_button->setText(Text("meeting_live_to_meeting_approve"));
  approval_button->setFixedSize(130, 32);
  approval_button->setRedPoint(8, {114, 0, 16, 16});

  frame_live_1 = Named<QFrame>("frame_live_1");
  auto* details = Box<QVBoxLayout>(frame_live_1, 3);
  details->addLayout(Row(Caption("meeting_toolbar_label_7"), range_list));
  details->addWidget(frame_range_select);
  details->addLayout(Row(pushbutton_copy, approval_button));

  frame_live = Named<QFrame>("frame_live");
  auto* section = Box<QVBoxLayout>(frame_live, kRowSpacing);
  section->addLayout(SwitchRow("meeting_toolbar_label_6", checkbox_live));
  section->addWidget(frame_live_1);
}
