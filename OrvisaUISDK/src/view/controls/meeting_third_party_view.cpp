/*
 * Ties the applications panel to its view model. create() builds the widget, then the model, and
 * last sends kInit; bind() routes the application list and later pictures to the widget. A
 * kAppChosen event goes on to the model as an action, whereas the other handled codes act on the
 * widget directly.
 */
#include "view/controls/meeting_third_party_view.h"

#include "view/controls/control_events.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

void MeetingThirdPartyView::create(VariantPtr value) {
  createWidget(nullptr, value);
  createModel("MeetingThirdPartyViewModel");
  sendAction(third_party_action::kInit);
}

void MeetingThirdPartyView::bind(std::shared_ptr<ViewModel> model) {
  View::bind(std::move(model));
  bindWidget({{property::kAppsInit, &MeetingThirdPartyUI::initItems},
              {property::kUpdateAppPic, &MeetingThirdPartyUI::updateAppIconPicture}});
}

void MeetingThirdPartyView::handleEvent(ViewEventCode code, const VariantPtr& value) {
  switch (code) {
    case apps_event::kMouseMoved:
      return widget_->startTimer();
    case apps_event::kOpen:
      return widget_->setPanelVisible(value);
    case apps_event::kAppChosen:
      return sendAction(third_party_action::kOpenThirdApp, value);
    case apps_event::kWindowMinimised:
      return widget_->hidePanel();
  }
}

}  // namespace client_mirel
