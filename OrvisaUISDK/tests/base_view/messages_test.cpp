/*
 * Covers the ways in which the interface speaks to the user: toasts, popups, message boxes and the
 * placement of dialogs. The main concerns are that a hidden or refused message stays hidden, that
 * each showing gives one answer, and that nothing breaks when the owning view goes away first.
 * Expected positions are exact pixels, so they depend on the size of the screen the tests run on.
 */
#include <gmock/gmock.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "base_view/common/control/msg_box_dialog.h"
#include "base_view/common/control/popup_ui.h"
#include "base_view/common/control/toast_ui.h"
#include "base_view/view_helper.h"
#include "support/fake_screen.h"
#include "support/ui.h"

namespace client_mirel {
namespace {

using test_support::FakeScreen;
using test_support::ProcessEventsUntil;
using testing::ElementsAre;
using testing::Pair;

// About 17 minutes, so a toast with this delay does not expire during a test.
constexpr int kNeverMs = 1'000'000;

VariantPtr BoxTexts() {
  return MakeVariantMap({{"window_title", "Leave meeting"},
                         {"content", "Do you want to leave? 确定要离开会议吗？"},
                         {"left_btn_txt", "Leave"},
                         {"right_btn_txt", "Stay"}});
}

TEST(Toast, CentresBesideVisiblePanelsAndTimesOut) {
  QWidget window;
  window.resize(1000, 300);
  ToastUI toast(&window);
  const auto panel = std::make_shared<FakeScreen>();
  panel->widget.setFixedSize(300, 100);
  // The list may hold a null view, which must be passed over.
  toast.setWidthDeltaViews({panel, nullptr});
  window.show();
  EXPECT_FALSE(toast.isVisible());

  toast.showSuccessToast("<b>Ann</b> has joined the meeting, and her name is not markup", kNeverMs);
  EXPECT_EQ(toast.pos(), QPoint(380, 40));
  // Names come from other people, so their text must be shown as typed and not read as markup.
  EXPECT_EQ(toast.findChild<QLabel*>()->textFormat(), Qt::PlainText);
  panel->show();
  toast.updatePosition();
  // The visible panel takes its 300 pixels off the 1000 of the window. The centre moves left by
  // half of that, from 380 to 230.
  EXPECT_EQ(toast.pos(), QPoint(230, 40));

  toast.showToast(MakeVariantMap({{"messageType", false}, {"message", "brief"}, {"delay_ms", 1}}));
  EXPECT_EQ(test_support::ColorAt(toast, toast.findChild<QLabel*>()->pos() + QPoint(12, 1)), Qt::blue);
  EXPECT_TRUE(ProcessEventsUntil([&] { return toast.isHidden(); }));
  // Repositioning must not bring back a toast that has timed out.
  toast.updatePosition();
  EXPECT_TRUE(toast.isHidden());
}

TEST(Toast, ShowsNothingForABadMessageOrWithoutAParent) {
  QWidget window;
  ToastUI toast(&window);
  // In turn: no message, not a map, no type, a message that is not a string, and an empty message.
  for (const VariantPtr& message : {VariantPtr(), MakeVariant("text"), MakeVariantMap({{"message", "text"}}),
                                    MakeVariantMap({{"messageType", true}, {"message", 1}}),
                                    MakeVariantMap({{"messageType", true}, {"message", ""}})}) {
    toast.showToast(message);
    EXPECT_TRUE(toast.isHidden());
  }
  ToastUI orphan(nullptr);
  orphan.showSuccessToast("text", kNeverMs);
  EXPECT_TRUE(orphan.isHidden());
}

TEST(Popup, TellsItsViewHowItWasHidden) {
  auto view = std::make_shared<FakeScreen>();
  PopupUI popup;
  popup.createQt(view, nullptr);
  const VariantPtr result = MakeVariant(3);
  popup.show();
  popup.hide();
  popup.show();
  popup.setResult(result);
  // A plain hide reports 1010 without a value. Setting a result ends the second showing and
  // reports 1009 with that value, and no 1010 comes on top.
  EXPECT_THAT(view->events, ElementsAre(Pair(1010, nullptr), Pair(1009, result)));

  // The popup has only a weak reference to its view, so it must still show and hide once the view
  // is gone.
  view.reset();
  popup.show();
  popup.hide();
}

TEST(SimpleMessageBox, AnswersEachShowingOnceEvenWhenShownFromItsHandler) {
  const auto box = std::make_shared<MsgBoxDialog>();
  box->create(nullptr);
  std::vector<std::string> answers;
  DialogResultHandler handler = [&](VariantPtr answer) {
    // The box is hidden before the handler runs, so the handler can open it again without the new
    // showing being closed at once.
    EXPECT_FALSE(box->getWidget()->isVisible());
    answers.push_back(answer ? answer->dump() : "closed");
    // The handler shows the box again after the first and second answers, which makes three
    // showings in all.
    if (answers.size() < 3) box->showDialog(BoxTexts(), handler);
  };
  box->showDialog(BoxTexts(), handler);
  test_support::SaveScreenshot(*box->getWidget(), "simple_message_box");

  // The clicks give 1 for the left button, 0 for the right one and a null answer for the close
  // button. The fourth click meets a box that is already hidden and must add nothing.
  for (const QString& text :
       {QString("Leave"), QString("Stay"), iconFontString(glyph::kClose), QString("Stay")}) {
    for (QToolButton* button : box->getWidget()->findChildren<QToolButton*>()) {
      if (button->text() == text) QTest::mouseClick(button, Qt::LeftButton);
    }
  }
  EXPECT_THAT(answers, ElementsAre("1", "0", "closed"));
}

TEST(SimpleMessageBox, ForgetsAWindowThatDiedWithTheMainView) {
  const auto box = std::make_shared<MsgBoxDialog>();
  QWidget* const main_widget = FakeScreen::AtRoute(kMainViewPath)->getWidget();
  box->create(nullptr);
  EXPECT_EQ(box->getContainer(), main_widget);

  // The box's window is a child of the main widget and is destroyed along with it. The box has to
  // notice, or the calls below would use a dead pointer.
  ViewRouter::Instance().findObject(kMainViewPath)->dispose();
  EXPECT_EQ(box->getWidget(), nullptr);
  box->close();
}

TEST(Placement, CentresOverTheAnchorWithinItsScreen) {
  QWidget anchor(nullptr, Qt::FramelessWindowHint);
  anchor.setGeometry(100, 100, 200, 100);
  // QRect puts the centre of this anchor at 199, 149, as its last pixels are 299 and 199. Half the
  // dialog's size off that gives 199 - 160 = 39 and 149 - 80 = 69.
  EXPECT_EQ(DialogUI::getProperPos(&anchor, {320, 160}), QPoint(39, 69));
  // A dialog larger than the screen is held at the top left corner, so its start stays reachable.
  EXPECT_EQ(DialogUI::getProperPos(&anchor, {5000, 5000}), QPoint(0, 0));
  anchor.setGeometry(1500, 950, 100, 50);
  EXPECT_EQ(DialogUI::getProperPos(&anchor, {320, 160}), QPoint(1600 - 320, 1000 - 160));
  // Without an anchor the dialog is centred on the screen, whose centre is 799, 499.
  EXPECT_EQ(DialogUI::getProperPos(nullptr, {320, 160}), QPoint(639, 419));

  QWidget child(&anchor);
  child.move(10, 20);
  EXPECT_EQ(getInfo(&child).globalPos, QPoint(1510, 970));
}

}  // namespace
}  // namespace client_mirel
