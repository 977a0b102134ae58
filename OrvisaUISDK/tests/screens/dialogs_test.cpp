/*
 * Covers the dialogs that appear outside the meeting window: message boxes, the prepare and
 * invitation dialogs, and the reserved meeting's start dialog. Each test opens one through the SDK
 * or the application object, operates its widgets by object name, and compares the answers or the
 * calls that the host received. The exact call lists matter, since they also show that nothing was
 * reported twice and that the UI ended only when it should.
 */
#include <QLineEdit>
#include <QTest>

#include "meeting_application/meeting_application.h"
#include "screens/screens_fixture.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DialogsTest : public test_support::SdkFixture {
 protected:
  void ShowPrepareDialog(PrepareDialogType type) {
    OVUISDK::OVUISDKPrepareDlgParam param;
    param.prepare_dialog_type = type;
    param.inviter_name = "Priya Raman";
    param.meeting_code = "482 913 605";
    param.start_title = "Budget review";
    param.isVideoConference = true;
    sdk().ShowPrepareDialog(param);
  }

  QWidget& Prepare(PrepareDialogType type) {
    ShowPrepareDialog(type);
    return Window("VideoConfPrepareDialogUI");
  }

  // Adds the title, content and right button text that the questions share, and collects each
  // answer's "ret" value in answers_ for the test to compare.
  QWidget& Ask(VariantMap question) {
    question.insert({{"window_title", "Remove?"}, {"content", "<b>Ada</b>"}, {"right_btn_txt", "Yes"}});
    MeetingApplication::Instance().showMessageBoxDialog(
        MakeVariantMap(question),
        [this](const VariantPtr& answer) { answers_.push_back(answer->at("ret").asInt64()); });
    return Window("MessageBoxDialogUI");
  }

  std::vector<std::int64_t> answers_;
};

TEST_F(DialogsTest, AMessageBoxAnswersOnceWithItsButton) {
  for (const char* button : {"left_button", "middle_button", "right_button", "window_close_button"}) {
    Click(Ask({{"btn_number", 3}}), button);
    EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  }
  QTest::keyClick(&Ask({{"btn_number", 2}}), Qt::Key_Escape);
  // Left, middle and right give 0, 1 and 2. The window's close button and Escape count as the left
  // button, hence the two zeros at the end.
  EXPECT_THAT(answers_, ElementsAre(0, 1, 2, 0, 0));
}

TEST_F(DialogsTest, AMessageBoxThatIsReplacedOrDisposedGivesNoAnswerButATimedOneDoes) {
  Ask({{"btn_number", 3}});
  // Opening this box replaces the one before it, whose callback must stay silent. The left label
  // is a bool instead of text, which must not keep the box from opening, and two buttons leave out
  // the middle one.
  QWidget& box = Ask({{"btn_number", 2}, {"left_btn_txt", true}});
  EXPECT_TRUE(box.isModal());
  EXPECT_EQ(box.findChild<QWidget*>("middle_button"), nullptr);
  MeetingApplication::Instance().disposeMessageBoxDialog();
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  EXPECT_THAT(answers_, IsEmpty());

  MeetingApplication::Instance().showMessageBoxDialog(
      MakeVariantMap({{"auto_close_time", 1}}),
      [this](const VariantPtr& answer) { answers_.push_back(answer->at("ret").asInt64()); });
  ASSERT_TRUE(ProcessEventsUntil([this] { return !answers_.empty(); }));
  // Running out of time gives the same answer as the right button.
  EXPECT_THAT(answers_, ElementsAre(2));
}

TEST_F(DialogsTest, ThePrepareDialogHandsOverItsSwitchesOnceAndCanStillBeClosed) {
  QWidget& dialog = Prepare(kPrepareJoin);
  Click(dialog, "microphone_switch");
  Screenshot(dialog, "prepare");
  auto& title = Find<QLineEdit>(dialog, "title_edit");
  // Typing replaces the selected title, so the result below carries "Plans" alone.
  title.selectAll();
  QTest::keyClicks(&title, "Plans");
  Click(dialog, "join_button");
  // Return would submit the dialog a second time. It stays open after joining, so the one result
  // expected at the end shows that the repeat was ignored.
  QTest::keyClick(&title, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  Screenshot(dialog, "prepare_joined");

  Click(dialog, "window_close_button");
  WaitFor("OnUIClosed");
  EXPECT_THAT(host_.Calls("OnPrepare"), ElementsAre("OnPrepareDialogResult|1|1|1|0|Plans|"));
}

TEST_F(DialogsTest, DecliningAnInvitationTellsTheHostAndEndsTheUi) {
  QWidget& dialog = Prepare(kPrepareInvitation);
  EXPECT_TRUE(Shows(dialog, "Priya Raman"));
  Screenshot(dialog, "invitation");

  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const std::string path = folder_.Path("inviter.png").value();
  ASSERT_TRUE(picture.save(path.c_str()));
  // The picture is delivered while the dialog is already showing, so the preview has to change in
  // place.
  sdk().UpdateAvatarImage("user-priya", path);
  QWidget& preview = Find(dialog, "frame_preview");
  EXPECT_TRUE(ProcessEventsUntil(
      [&] { return test_support::ColorAt(preview, preview.rect().center()) == Qt::green; }));

  Click(dialog, "decline_button");
  // The full list is compared in order: the answer comes first, then the end of the UI.
  EXPECT_THAT(host_.Calls(), ElementsAre("OnNotifyPrepareDialogResult|0|0|0|", "OnUIQuit", "OnUIClosed"));
}

TEST_F(DialogsTest, AnInvitationRingsOutWithoutAnAnswer) {
  // Shortens the ringing time, and has to be in force before the dialog is shown.
  const test_support::ScopedEnv timeout("SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS", "5");
  ShowPrepareDialog(kPrepareInvitation);
  WaitFor("OnUIClosed");
  // No dialog result is reported here, unlike after a click on the decline button.
  EXPECT_THAT(host_.Calls(), ElementsAre("OnUIQuit", "OnUIClosed"));
}

TEST_F(DialogsTest, TheReserveDialogStartsItsMeetingAndOnlyTheUserClosingItEndsTheUi) {
  // The host is given as text and handed back as a number; a text that is no whole number gives 0.
  const std::pair<const char*, const char*> hosts[] = {
      {"5000000000", "5000000000"}, {"-42", "-42"}, {"42abc", "0"}, {"4.2", "0"}, {"", "0"}, {" 7", "0"},
      {"9223372036854775808", "0"},
  };
  // 5000000000 does not fit in 32 bits, so it shows that the number is carried in a wider type.
  // 9223372036854775808 is one more than the largest signed 64-bit value and gives 0, as do
  // trailing letters, a fraction, an empty text and a leading space.
  for (const auto& [text, number] : hosts) {
    host_.Forget();
    sdk().ShowVideoReserveStartDialog({"17", "482 913 605", text});
    QWidget& dialog = Window("VideoReserveStartDialogUI");
    // One picture is enough; the first row is the one whose text starts with '5'.
    if (*text == '5') Screenshot(dialog, "reserve");
    Click(dialog, "start_button");
    EXPECT_TRUE(dialog.isVisible());
    sdk().CloseVideoReserveStartDialog(true);
    ASSERT_TRUE(ProcessEventsUntil([] { return !IsOpen("VideoReserveStartDialogUI"); }));
    // Closing through the SDK adds neither OnUIQuit nor OnUIClosed to the host's calls.
    EXPECT_THAT(host_.Calls(), ElementsAre(std::string("OnStartVideoReserve|17|482 913 605|") + number))
        << text;
  }

  // The same dialog closed as a user would close it does end the UI.
  sdk().ShowVideoReserveStartDialog({"17", "482 913 605", "1"});
  Window("VideoReserveStartDialogUI").close();
  WaitFor("OnUIClosed");
}

}  // namespace
}  // namespace client_mirel
