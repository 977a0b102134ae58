#include "view/call/common/ui_main_voip_form.h"

#include <QToolButton>

#include "view/controls/widget_parts.h"

using namespace client_mirel::parts;

void Ui_MainVoipFormUI::setupUi(QWidget* window) {
  frame_top = Named<QFrame>("frame_top");
  auto* title_row = Box<QHBoxLayout>(frame_top, 8, {8, 0, 13, 0});
  for (const char* name : {"label_title", "label_splite", "label_name", "label_time"}) {
    title_row->addWidget(Label(name));
  }
  auto* frame_live = Named<QFrame>("frame_live");
  auto* live_row = Box<QHBoxLayout>(frame_live, 5, {10, 0, 10, 2});
  for (const char* name : {"label_live_icon", "label_live_cnt"}) live_row->addWidget(Label(name));
  title_row->addWidget(frame_live);
  title_row->addStretch();
  const auto add_button = [title_row](const char* name) {
    auto* button = Named<QToolButton>(name);
    title_row->addWidget(button);
    return button;
  };
  add_button("button_setting");
  button_min = add_button("button_min");
  button_max = add_button("button_max");
  button_restore = add_button("button_restore");
  button_close = add_button("button_close");

  frame_content = Named<QFrame>("frame_content");
  frame_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Box<QVBoxLayout>(frame_content);

  widget_bk = Named<QWidget>("widget_bk");
  auto* column = Box<QVBoxLayout>(widget_bk);
  column->addWidget(frame_top);
  column->addWidget(frame_content);
  widget = Named<QWidget>("widget", window);
  Box<QVBoxLayout>(widget, 0, {10, 10, 10, 10})->addWidget(widget_bk);
}
