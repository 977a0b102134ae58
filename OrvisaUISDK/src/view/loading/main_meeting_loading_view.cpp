/*
 * Shows a busy dialog while the room is being joined, then hands over to the main view or leaves.
 * The model's success report and the user's wish to give up can cross, so given_up_ settles which
 * one counts. Both outcomes act on the application through after with no delay, not from inside
 * the callback that reported them.
 */
#include "view/loading/main_meeting_loading_view.h"

#include <QProgressBar>

#include "meeting_application/meeting_application.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

using namespace std::chrono_literals;

void MainMeetingLoadingViewUI::setupUi(VariantPtr /*value*/) {
  const QString message = Localized("meeting_loading_joining");
  setWindowTitle(message);
  titleRow()->addStretch();
  QLabel* text = NewLabel("label_002", message);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  QProgressBar* activity = NewProgressLine();
  // Equal bounds of 0 make Qt draw a moving busy line, as there is no progress to measure.
  activity->setRange(0, 0);
  activity->setFixedWidth(160);

  QVBoxLayout* column = NewColumn(content_area_, {24, 0, 24, 44}, 20);
  column->addWidget(NewIcon("label_loading_logo", 64), 0, Qt::AlignHCenter);
  column->addWidget(text);
  column->addWidget(activity, 0, Qt::AlignHCenter);
  fitToWidth(360);
}

void MainMeetingLoadingView::create(VariantPtr value) {
  adopt(new MainMeetingLoadingViewUI, value);
  bindModel("MainMeetingLoadingViewModel");
  observe(property::kEnterRoomSuccess, [this](const VariantPtr&) {
    after(0ms, [this] {
      // Tested when the delayed call runs, so giving up in between still keeps the main view away.
      if (!given_up_) MeetingApplication::Instance().showMainView();
    });
  });
  activate();
}

void MainMeetingLoadingView::show() {
  if (widget_) widget_->showOver(nullptr);
}

void MainMeetingLoadingView::notify(ViewEventCode code, VariantPtr /*value*/) {
  // The exchange comes last, so an unrelated event cannot set the flag, and a repeated kGiveUp
  // sends no second exit.
  if (code != MainMeetingLoadingViewUI::kGiveUp || !widget_ || std::exchange(given_up_, true)) return;
  after(0ms, [] { MeetingApplication::Instance().closeScreen(route::kMeeting); });
  sendAction(loading_action::kMeetingExit, MakeVariantMap({{"ret", kLeaveAlone}}));
}

}  // namespace client_mirel
