#pragma once

#include <functional>
#include <string>

#include "base_view/base_view.h"
#include "view/meeting_window/window_events.h"

class QObject;

/// What the panels and controls ask of the meeting window around them. An event whose receiver is
/// missing is dropped.
namespace client_mirel::window_link {

void NotifyWindow(ViewEventCode code, VariantPtr value = nullptr);
void NotifyChild(const char* child_name, ViewEventCode code, VariantPtr value = nullptr);
/// Always in the success look.
void ShowToast(const char* text_key);

struct Question {
  std::string title;
  std::string content;
  std::string confirm_text;
};

/// Opens the message box. `on_confirm` does not run once `owner` is gone.
void Confirm(QObject* owner, const Question& question, std::function<void()> on_confirm);

}  // namespace client_mirel::window_link
