/*
 * Carries requests from panels and controls to the meeting window as events addressed by route,
 * and opens confirmation boxes through the application object.
 */
#include "view/controls/window_link.h"

#include <QPointer>
#include <utility>

#include "meeting_application/meeting_application.h"
#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"

namespace client_mirel::window_link {

void NotifyWindow(ViewEventCode code, VariantPtr value) {
  View::notifyPath(route::kMeeting, code, std::move(value));
}

void NotifyChild(const char* child_name, ViewEventCode code, VariantPtr value) {
  // Children are addressed below the window's route: a child "x" is reached at the route, a dot
  // and "x".
  View::notifyPath(std::string(route::kMeeting) + '.' + child_name, code, std::move(value));
}

void ShowToast(const char* text_key) {
  NotifyWindow(view_event::kToast,
               MakeVariantMap({{"messageType", true}, {"message", LocalizedUtf8(text_key)}}));
}

void Confirm(QObject* owner, const Question& question, std::function<void()> on_confirm) {
  // Two buttons mean that cancel is the left one, answering 0, and the confirming one is the
  // right, answering 2.
  const VariantPtr box = MakeVariantMap({{"window_title", question.title},
                                         {"content", question.content},
                                         {"left_btn_txt", LocalizedUtf8("meeting_cancel")},
                                         {"right_btn_txt", question.confirm_text},
                                         {"btn_number", 2}});
  const auto on_answer = [alive = QPointer(owner),
                          on_confirm = std::move(on_confirm)](const VariantPtr& answer) {
    // QPointer turns null when the owner is destroyed, so a late answer is ignored. Closing the
    // box also answers 0 and does not confirm.
    if (alive && NumberOf(answer, "ret") != 0) on_confirm();
  };
  MeetingApplication::Instance().showMessageBoxDialog(box, on_answer);
}

}  // namespace client_mirel::window_link
