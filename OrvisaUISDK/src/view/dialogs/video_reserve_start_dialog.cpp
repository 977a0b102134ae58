/*
 * Shows the code of a reserved meeting with a button to start it. The widget reports starting or
 * closing as events, and the view forwards them to the model as actions. Neither event closes the
 * dialog; only a dispose event does.
 */
#include "view/dialogs/video_reserve_start_dialog.h"

#include "meeting_application/routes.h"
#include "view/common/payload_reader.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

void VideoReserveStartDialogUI::setupUi(VariantPtr value) {
  setCaption(Localized("meeting_reserve_title"));
  QPushButton* start =
      NewTextButton("start_button", ButtonLook::kPrimary, Localized("meeting_reserve_start"));
  // Captures the payload the dialog was opened with, so the start event hands the meeting's data
  // back without the widget reading it.
  connect(start, &QPushButton::clicked, this, [this, value] { notifyView(kStart, value); });

  QVBoxLayout* column = NewColumn(content_area_, {24, 16, 24, 24}, 4);
  column->addWidget(NewIcon("label_logo", 56), 0, Qt::AlignHCenter);
  column->addSpacing(12);
  column->addWidget(NewLabel("label_005", Localized("meeting_reserve_code")), 0, Qt::AlignHCenter);
  column->addWidget(new ElidedLabel("label_018", TextOf(value, "meeting_code")), 0, Qt::AlignHCenter);
  column->addSpacing(20);
  // Added without an alignment, unlike the rows above, so it stretches over the column's width.
  column->addWidget(start);
  fitToWidth(360);
}

void VideoReserveStartDialog::create(VariantPtr /*value*/) {
  bindModel("VideoReserveStartViewModel");
  activate();
}

void VideoReserveStartDialog::notify(ViewEventCode code, VariantPtr value) {
  // Skips events that arrive when there is no widget left to act for.
  if (!widget_) return;
  if (code == router_event::kDisposeDialog) dispose();
  if (code == VideoReserveStartDialogUI::kStart) sendAction(reserve_action::kStartReserveConf, value);
  if (code == VideoReserveStartDialogUI::kDismissed) sendAction(reserve_action::kCloseReserveConf);
}

}  // namespace client_mirel
