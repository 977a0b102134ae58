#include "view/call/common/ui_main_voip_form.h"

#include <QToolButton>

#include "view/common/form_parts.h"

using namespace client_mirel;

void Ui_MainVoipFormUI::setupUi(QWidget* window) {
  frame_top = NewFrame("frame_top");
  auto* title_row = NewRow(frame_top, {8, 0, 13, 0}, 8);
  for (const char* name : {"label_title", "label_splite", "label_name", "label_time"}) {
    title_row->addWidget(NewLabel(name));
  }
  auto* frame_live = NewFrame("frame_live");
  auto* live_row = NewRow(frame_live, {10, 0, 10, 2}, 5);
  for (const char* name : {"label_live_icon", "label_live_cnt"}) live_row->addWidget(NewLabel(name));
  title_row->addWidget(frame_live);
  title_row->addStretch();
  const auto add_button = [title_row](const char* name) {
    auto* button = NewNamed<QToolButton>(name);
    title_row->addWidget(button);
    return button;
  };
  add_button("button_setting");
  button_min = add_button("button_min");
  button_max = add_button("button_max");
  button_restore = add_button("button_restore");
  button_close = add_button("button_close");

  frame_content = NewFrame("frame_content");
  frame_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  NewColumn(frame_content);

  widget_bk = NewNamed<QWidget>("widget_bk");
  auto* column = NewColumn(widget_bk);
  column->addWidget(frame_top);
  column->addWidget(frame_content);
  widget = NewNamed<QWidget>("widget", window);
  NewColumn(widget, {10, 10, 10, 10})->addWidget(widget_bk);
}
