/*
 * Builds a message box from a payload and reports which button was chosen. setupUi stacks the
 * text, whatever addChoices contributes and the button row, then sizes the box. Clicks, closing
 * and the auto-close timer all end in choose, which sends the result to the view.
 */
#include "view/dialogs/message_box_dialog.h"

#include <algorithm>

#include "view/common/payload_reader.h"

namespace client_mirel {
namespace {

constexpr int kUsualWidth = 420;
constexpr int kSideMargin = 24;
// 86400 seconds are 86,400,000 ms, which still fits the int that Qt's timers count in.
constexpr std::int64_t kLongestAutoCloseSeconds = 24 * 60 * 60;

}  // namespace

// The order of the routes is the priority: the first window that exists and is visible wins, so a
// shown meeting goes before a shown call.
QWidget* FrontWindow() {
  for (const char* name : {route::kMeeting, route::kVoipMain, route::kVoipCaller, route::kLive}) {
    QWidget* window = BaseQtView::getWidgetFromPath(name);
    if (window && window->isVisible()) return window;
  }
  return nullptr;
}

void MessageBoxDialogUI::setupUi(VariantPtr value) {
  setCaption(TextOf(value, "window_title"));
  QVBoxLayout* column = NewColumn(content_area_, {kSideMargin, 8, kSideMargin, 20}, 12);
  if (const QString content = TextOf(value, "content"); !content.isEmpty()) {
    QLabel* text = NewLabel("label_027", content);
    text->setWordWrap(true);
    column->addWidget(text);
  }
  addChoices(column);
  QHBoxLayout* buttons = newButtonRow(value);
  column->addLayout(buttons);
  // The style sheet's fonts and padding must be applied before sizeHint() is read, or the row
  // would be measured in the wrong look.
  ensurePolished();
  // Wide buttons widen the box: a row of 500 px gives 500 + 48 + 2 = 550, while one of 300 px
  // gives 350 and the box keeps 420.
  fitToWidth(std::max(kUsualWidth, buttons->sizeHint().width() + 2 * kSideMargin + 2));

  const std::chrono::seconds wait(std::min(NumberOf(value, "auto_close_time"), kLongestAutoCloseSeconds));
  // Zero or a negative time sets no timer. With the box as context, the timer is dropped when the
  // box is deleted.
  if (wait.count() > 0) QTimer::singleShot(wait, this, [this] { choose(kRightButton); });
}

QHBoxLayout* MessageBoxDialogUI::newButtonRow(const VariantPtr& value) {
  const std::int64_t count = NumberOf(value, "btn_number");
  const struct {
    MessageBoxButton id;
    const char* name;
    const char* text_key;
    ButtonLook look;
    // The right button is shown whatever the count: 1 gives right, 2 gives left and right, 3 gives
    // all.
    bool shown;
  } rows[] = {
      {kLeftButton, "left_button", "left_btn_txt", ButtonLook::kSecondary, count >= 2},
      {kMiddleButton, "middle_button", "middle_btn_txt", ButtonLook::kSecondary, count >= 3},
      {kRightButton, "right_button", "right_btn_txt", ButtonLook::kPrimary, true},
  };
  QHBoxLayout* buttons = NewRow(nullptr, {0, 12, 0, 0}, 12);
  buttons->addStretch();
  for (const auto& row : rows) {
    if (!row.shown) continue;
    QPushButton* button = NewTextButton(row.name, row.look, TextOf(value, row.text_key));
    if (row.id == kRightButton) button->setStyleSheet(TextOf(value, "right_btn_qss"));
    connect(button, &QPushButton::clicked, this, [this, id = row.id] { choose(id); });
    buttons->addWidget(button);
  }
  return buttons;
}

void MessageBoxDialogUI::choose(MessageBoxButton button) {
  // A box that was replaced is hidden until its deletion, and must not answer the next question.
  if (isVisible()) notifyView(view_event::kMessageBoxAnswered, MakeVariantMap(resultOf(button)));
}

}  // namespace client_mirel
