#include "view/member_panel/apply_meeting_view.h"

#include <QListWidget>
#include <QToolButton>

#include "view/controls/widget_parts.h"
#include "view/texts.h"

namespace client_mirel {

using namespace parts;

void ApplyMeetingViewUI::setupUi(VariantPtr /*value*/) {
  setObjectName("ApplyMeetingFormUI");
  setFixedSize(320, 480);
  auto* close_button = Named<QToolButton>("toolbutton_close");
  close_button->setFixedSize(16, 16);
  auto* title_row = Box<QHBoxLayout>(nullptr);
  title_row->addWidget(Label("label_title", Text("meeting_live_apply")), 1);
  title_row->addWidget(close_button);

  auto* list = Named<QListWidget>("listWidget");
  list->setStyleSheet("QListWidget{background: transparent; border: none;}");
  auto* column = Box<QVBoxLayout>(FillingFrame(this, "frame_right"), 20, {16, 10, 14, 20});
  column->addLayout(title_row);
  column->addWidget(list);
}

ApplyMeetingItemFormUI::ApplyMeetingItemFormUI(QWidget* parent) : BaseQtUI(parent) {
  setObjectName("ApplyMeetingItemFormUI");
  auto* texts = Box<QVBoxLayout>(nullptr);
  texts->addWidget(Label("label_name"));
  texts->addWidget(Label("label_info"));
  auto* row = Box<QHBoxLayout>(FillingFrame(this, "frame"), 15, {0, 0, 0, 10});
  row->addLayout(texts, 1);
  row->addWidget(Button("pushbutton_reject"));
  row->addWidget(Button("pushbutton_agree"));
  row->addWidget(Label("label_status"));
}

}  // namespace client_mirel
