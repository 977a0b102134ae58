/*
 * Builds the panel's widgets and stacks them from top to bottom: separator, invite and sort
 * buttons, tabs, and the bottom bar with three buttons. The widgets are created without a parent
 * and get one when the layouts and the tab widget take them in. NewPage wraps a list for a tab and
 * is also used for the apply page added later.
 */
#include "view/member_panel/right_form.h"

#include <QListWidget>
#include <QTabWidget>

#include "base_view/tab_styles.h"
#include "view/common/form_parts.h"
#include "view/member_panel/row_list_widget.h"

using namespace client_mirel;

Ui_MainMettingRightFormUI::Ui_MainMettingRightFormUI(QWidget* panel)
    : button_invite(
          NewStyledButton("button_text_invite", Localized("meeting_invite_participant"), {146, 30})),
      button_sort(NewStyledButton("button_text_sort", Localized("meeting_all_sort"), {146, 30})),
      tab_meeting_member_page(NewNamed<QTabWidget>("tab_meeting_member_page")),
      list_in_meeting(NewNamed<RowListWidget>("list_in_meeting")),
      list_not_in_meeting(NewNamed<RowListWidget>("list_not_in_meeting")),
      fr_bottom(NewFrame("fr_bottom")),
      button_video_all(NewStyledButton("button_text_005", Localized("meeting_all_open_camera"), {114, 30})),
      button_mute_all(
          NewStyledButton("button_text_005", Localized("meeting_all_close_microphone"), {88, 30})),
      button_call_all(NewStyledButton("button_text_005", Localized("meeting_all_calling"), {88, 30})) {
  panel->setObjectName("MainMettingRightFormUI");
  QLabel* separator = NewLabel("label_seperate");
  separator->setFixedHeight(1);

  // 9 + 146 + 4 + 146 + 9 = 314, the width of a member row and of the panel.
  auto* top_buttons = NewRow(nullptr, {9, 10, 9, 10}, 4);
  top_buttons->addWidget(button_invite);
  top_buttons->addWidget(button_sort);

  tab_meeting_member_page->setStyleSheet(g_two_tab);
  tab_meeting_member_page->setUsesScrollButtons(false);
  // The order of these two calls gives the pages the indexes 0 and 1 that kJoinedTab and
  // kAbsentTab rely on. The titles stay empty until setTabCount writes them.
  tab_meeting_member_page->addTab(NewPage("widget_in_meeting_container", list_in_meeting), {});
  tab_meeting_member_page->addTab(NewPage("widget_not_in_meeting_container", list_not_in_meeting), {});

  // Also 314 px: 8 + 114 + 4 + 88 + 4 + 88 + 8.
  auto* bottom_buttons = NewRow(fr_bottom, {8, 0, 8, 6}, 4);
  for (QPushButton* button : {button_video_all, button_mute_all, button_call_all}) {
    bottom_buttons->addWidget(button);
  }

  auto* column = NewColumn(panel, {0, 0, 0, 6}, 6);
  column->addWidget(separator);
  column->addLayout(top_buttons);
  column->addWidget(tab_meeting_member_page);
  column->addWidget(fr_bottom);
}

// The page has no parent yet; the caller hands it to a tab widget, which takes ownership.
QWidget* Ui_MainMettingRightFormUI::NewPage(const char* object_name, QWidget* content) {
  auto* page = NewNamed<QWidget>(object_name);
  // Not every widget: a sheet here would win over the looks that the rows have by their names.
  page->setStyleSheet(".QWidget, QListWidget{background: transparent;}");
  NewColumn(page)->addWidget(content);
  return page;
}
