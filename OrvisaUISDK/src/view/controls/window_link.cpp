#include "view/controls/window_link.h"

#include <QPointer>
#include <utility>

#include "meeting_application/meeting_application.h"
#include "view/texts.h"

namespace client_mirel::window_link {

void NotifyWindow(ViewEventCode code, VariantPtr value) {
  View::notifyPath(route::kMeeting, code, std::move(value));
}

void NotifyChild(const char* child_name, ViewEventCode code, VariantPtr value) {
  View::notifyPath(std::string(route::kMeeting) + '.' + child_name, code, std::move(value));
}

void ShowToast(const char* text_key) {
  NotifyWindow(view_event::kToast, MakeVariantMap({{"messageType", true}, {"message", Utf8Text(text_key)}}));
}

void Confirm(QObject* owner, const Question& question, std::function<void()> on_confirm,
             std::function<void()> on_cancel) {
  const VariantPtr box = MakeVariantMap({{"window_title", question.title},
                                         {"content", question.content},
                                         {"left_btn_txt", Utf8Text("meeting_cancel")},
                                         {"right_btn_txt", question.confirm_text},
                                         {"btn_number", 2}});
  MeetingApplication::Instance().showMessageBoxDialog(
      box, [alive = QPointer(owner), on_confirm = std::move(on_confirm),
            on_cancel = std::move(on_cancel)](const VariantPtr& answer) {
        if (!alive) return;
        const Variant* button = FindEntry(answer, "ret");
        if (button && button->isInt64() && button->asInt64() != 0) {
          on_confirm();
        } else if (on_cancel) {
          on_cancel();
        }
      });
}

}  // namespace client_mirel::window_link
