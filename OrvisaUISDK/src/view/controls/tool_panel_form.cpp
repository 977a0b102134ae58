/*
 * Builds the widget tree of the tool panel: one column of captioned switches, then a record
 * section and a live section. The constructor lays out the fixed rows, has the two build methods
 * fill their frames, and places those frames in the column. Both methods store their widgets in
 * the struct's pointers, so they must run before the column and the final hiding loop use them.
 * Nothing here connects signals; the form only creates, arranges and hides.
 */
#include "view/controls/tool_panel_form.h"

#include <QCheckBox>
#include <QListView>

#include "base_view/common/control/custom_combobox.h"
#include "base_view/common/control/px_red_point_button.h"
#include "view/common/form_parts.h"

namespace {

using namespace client_mirel;

// Shared by the switches and the locked auto-mute button, so that exchanging one for the other
// does not shift the row.
constexpr QSize kSwitchSize{40, 24};
constexpr int kRowSpacing = 15;

QLabel* Caption(const char* text_key) { return NewLabel("label_007", Localized(text_key)); }

QLabel* Divider() {
  QLabel* divider = NewLabel("label_splite_001");
  divider->setFixedHeight(1);
  return divider;
}

// Item 0 is the left widget, 1 the stretch and 2 the right widget; callers that insert into the
// row count on these indexes. Without an owner the caller has to add the row to another layout,
// which also gives the widgets their parent.
QHBoxLayout* Row(QWidget* left, QWidget* right, QWidget* owner = nullptr) {
  auto* row = NewRow(owner);
  row->addWidget(left);
  row->addStretch();
  row->addWidget(right);
  return row;
}

/// Also makes the switch.
QHBoxLayout* SwitchRow(const char* text_key, QCheckBox*& box, QWidget* owner = nullptr) {
  // The reference lets the form's own pointer be set here, so a switch is usable only after its
  // row has been made.
  box = NewNamed<QCheckBox>("checkbox_switch");
  box->setAccessibleName(Localized(text_key));
  box->setCursor(Qt::PointingHandCursor);
  box->setFixedSize(kSwitchSize);
  return Row(Caption(text_key), box, owner);
}

}  // namespace

Ui_MeetingToolPanelUI::Ui_MeetingToolPanelUI(QWidget* panel) {
  panel->setObjectName("MeetingToolPanelUI");
  auto* column = NewColumn(NewFillingFrame("frame_right", panel), {16, 15, 10, 0}, kRowSpacing);
  column->addLayout(SwitchRow("meeting_toolbar_label_1", checkbox_speaker));

  QHBoxLayout* auto_mute_row = SwitchRow("meeting_toolbar_label_3", checkbox_auto_mute);
  locked_auto_mute = NewStyledButton("button_auto_mute_locked", {}, kSwitchSize);
  locked_auto_mute->setStyleSheet("border-image: url(images/switch_disable.png);");
  // Lands after the switch at the right edge. The loop at the end of the constructor hides it, so
  // at first only the switch is seen.
  auto_mute_row->addWidget(locked_auto_mute);
  column->addLayout(auto_mute_row);

  column->addWidget(Divider());
  column->addLayout(SwitchRow("meeting_toolbar_label_4", checkbox_allow_invite));
  column->addLayout(SwitchRow("meeting_toolbar_label_5", checkbox_allow_call));
  label_spliter_2 = Divider();
  // Both calls only create the frames. They have to come before the addWidget calls below, which
  // read the pointers set in them.
  buildRecordSection();
  buildLiveSection();
  column->addWidget(label_spliter_2);
  column->addWidget(frame_record);
  column->addWidget(frame_live);
  column->addStretch();

  // An explicit hide() outlasts the showing of the parent. Showing frame_live therefore does not
  // reveal frame_live_1, frame_range_select or approval_button inside it; each needs its own show.
  // Hidden widgets take no room in the column.
  for (QWidget* optional :
       std::initializer_list<QWidget*>{locked_auto_mute, label_spliter_2, frame_record, frame_live,
                                       frame_live_1, frame_range_select, approval_button}) {
    optional->hide();
  }
}

void Ui_MeetingToolPanelUI::buildRecordSection() {
  frame_record = NewFrame("frame_record");
  label_record_icon = NewLabel("label_record_001");
  label_record_icon->setFixedSize(16, 16);
  label_record_status = NewLabel("label_024", Localized("meeting_toolbar_label_unrecord"));
  QHBoxLayout* row = SwitchRow("meeting_toolbar_label_9", checkbox_record, frame_record);
  // The row starts as caption, stretch, switch. The four inserts must run in this order, since
  // each index counts the items before it: the result is caption, 12 px, icon, 5 px, status,
  // stretch, switch, with the icon and status beside the caption.
  row->insertSpacing(1, 12);
  row->insertWidget(2, label_record_icon);
  row->insertSpacing(3, 5);
  row->insertWidget(4, label_record_status);
}

void Ui_MeetingToolPanelUI::buildLiveSection() {
  range_list = NewNamed<CustomCombobox>("comboBox_range");
  range_list->setView(new QListView);
  // The order sets the indexes: 0 is the "all" entry and 1 the "partially" entry.
  range_list->addItems(
      {Localized("meeting_toolbar_range_all"), Localized("meeting_toolbar_range_partially")});
  range_list->setCursor(Qt::PointingHandCursor);
  range_list->setFixedHeight(26);

  pushButton_range_select = NewStyledButton("button_arrow_right", Localized("meeting_toolbar_label_onlyme"));
  pushButton_range_select->setIcon(QIcon("images/icon_arrow_right_gray.svg"));
  pushButton_range_select->setIconSize({18, 18});
  // Puts the icon after the text.
  pushButton_range_select->setLayoutDirection(Qt::RightToLeft);
  frame_range_select = NewFrame("frame_range_select");
  frame_range_select->setFixedHeight(30);
  label_8 = Caption("meeting_toolbar_label_8");
  // The result can be dropped because the row is given its owner, frame_range_select.
  Row(label_8, pushButton_range_select, frame_range_select);

  pushbutton_copy = NewStyledButton("button_text_002", Localized("meeting_toolbar_button_copy"));
  pushbutton_copy->setFixedHeight(32);
  approval_button = NewNamed<PXRedPointButton>("toolbutton_text_001");
  approval_button->setText(Localized("meeting_live_to_meeting_approve"));
  approval_button->setFixedSize(130, 32);
  // 114 + 16 equals the fixed width of 130, so a change of that width has to move the first number
  // too.
  approval_button->setRedPoint(8, {114, 0, 16, 16});

  frame_live_1 = NewFrame("frame_live_1");
  auto* details = NewColumn(frame_live_1, {}, 10);
  // The list and the copy button keep 6 px from the edge; the chosen audience does not.
  QHBoxLayout* range_row = Row(Caption("meeting_toolbar_label_7"), range_list);
  // Together with the column's right margin of 10 this makes 16 px, the same as its left margin.
  range_row->setContentsMargins(0, 0, 6, 0);
  details->addLayout(range_row);
  details->addWidget(frame_range_select);
  QHBoxLayout* copy_row = Row(pushbutton_copy, approval_button);
  copy_row->setContentsMargins(0, 0, 6, 0);
  details->addLayout(copy_row);

  frame_live = NewFrame("frame_live");
  auto* section = NewColumn(frame_live, {}, kRowSpacing);
  section->addLayout(SwitchRow("meeting_toolbar_label_6", checkbox_live));
  section->addWidget(frame_live_1);
}
