/*
 * Assembles two forms from named widgets and connects no signals. The panel is built when setupUi
 * is called, whereas the row form is complete after its constructor and has an empty setupUi.
 */
#include "view/member_panel/apply_meeting_view.h"

#include <QListWidget>
#include <QToolButton>

#include "view/common/form_parts.h"

namespace client_mirel {

void ApplyMeetingViewUI::setupUi(VariantPtr /*value*/) {
  setObjectName("ApplyMeetingFormUI");
  setFixedSize(320, 480);
  auto* close_button = NewNamed<QToolButton>("toolbutton_close");
  close_button->setFixedSize(16, 16);
  auto* title_row = NewRow(nullptr);
  // The stretch gives the title all spare width, which holds the close button at the right edge.
  title_row->addWidget(NewLabel("label_title", Localized("meeting_live_apply")), 1);
  title_row->addWidget(close_button);

  auto* list = NewNamed<QListWidget>("listWidget");
  list->setStyleSheet("QListWidget{background: transparent; border: none;}");
  auto* column = NewColumn(NewFillingFrame("frame_right", this), {16, 10, 14, 20}, 20);
  column->addLayout(title_row);
  column->addWidget(list);
}

ApplyMeetingItemFormUI::ApplyMeetingItemFormUI(QWidget* parent) : BaseQtUI(parent) {
  setObjectName("ApplyMeetingItemFormUI");
  // Needs no parent, since addLayout below hands the column to the row.
  auto* texts = NewColumn(nullptr);
  texts->addWidget(NewLabel("label_name"));
  texts->addWidget(NewLabel("label_info"));
  auto* row = NewRow(NewFillingFrame("frame", this), {0, 0, 0, 10}, 15);
  row->addLayout(texts, 1);
  row->addWidget(NewStyledButton("pushbutton_reject"));
  row->addWidget(NewStyledButton("pushbutton_agree"));
  row->addWidget(NewLabel("label_status"));
}

}  // namespace client_mirel
