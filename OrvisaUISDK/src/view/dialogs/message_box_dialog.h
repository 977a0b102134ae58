#pragma once

#include "meeting_application/routes.h"
#include "view/common/framed_window.h"
#include "view/common/widget_view.h"

namespace client_mirel {

/// "ret" of a message box's answer. Closing the box counts as its left button.
enum MessageBoxButton : int { kLeftButton = 0, kMiddleButton = 1, kRightButton = 2 };

class MessageBoxDialogUI : public FramedWindow {
 public:
  MessageBoxDialogUI() : MessageBoxDialogUI("MessageBoxDialogUI") {}

  void setupUi(VariantPtr value) override;

 protected:
  explicit MessageBoxDialogUI(const char* name) : FramedWindow(name, Kind::kDialog) {}

  /// Adds what stands between the text and the buttons.
  virtual void addChoices(QVBoxLayout* /*column*/) {}
  virtual VariantMap resultOf(MessageBoxButton button) const { return {{"ret", button}}; }
  void closeWindow() override { choose(kLeftButton); }

 private:
  QHBoxLayout* newButtonRow(const VariantPtr& value);
  void choose(MessageBoxButton button);
};

/// The meeting, call or live window that a question is about; null when none is shown.
QWidget* FrontWindow();

/// Opens at once and answers later, at most once. A new question replaces an unanswered one.
template <class Widget>
class QuestionDialog : public WidgetDialog<Widget> {
 public:
  using View::create;
  void create(VariantPtr /*value*/) override {}
  void notify(ViewEventCode code, VariantPtr value) override;

 protected:
  QWidget* anchor() const override { return FrontWindow(); }
};

/// Reads "window_title", "content", "btn_number" (1 to 3), "left_btn_txt", "middle_btn_txt",
/// "right_btn_txt", "right_btn_qss" (a style sheet) and "auto_close_time" (seconds until the right
/// button counts as chosen). Answers {"ret": MessageBoxButton}.
class MessageBoxDialog : public QuestionDialog<MessageBoxDialogUI> {};

template <class Widget>
void QuestionDialog<Widget>::notify(ViewEventCode code, VariantPtr value) {
  if (code == router_event::kDisposeDialog) this->dispose();
  if (code != view_event::kMessageBoxAnswered) return;
  // Closed first, because the handler may ask the next question.
  DisposeWidget(this->widget_);
  this->answer(std::move(value));
}

}  // namespace client_mirel
