/*
 * Drives the meeting's tool panel and the applications popup, and checks what reaches the host and
 * what the user sees. Most tests press a switch, read the recorded calls, then play the host's
 * answer with `Receive` or a call on `sdk()` and look at the panel again. A timer in the fixture
 * keeps hovering over the window so that the panel does not hide midway. Configuration has to be
 * set before the window opens.
 */
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QComboBox>
#include <QImage>
#include <functional>

#include "panels/panels_fixture.h"
#include "testing/x_desktop.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

constexpr char kLiveSwitch[] = "meeting_toolbar_label_6";
constexpr char kRecordSwitch[] = "meeting_toolbar_label_9";

/// Hears of each window that the X server gives the focus, before Qt does.
class FocusArrivals : public QAbstractNativeEventFilter {
 public:
  // The filter is installed on the application object, which must therefore exist before this one
  // and outlive it.
  explicit FocusArrivals(std::function<void(WId)> on_focus) : on_focus_(std::move(on_focus)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~FocusArrivals() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  FocusArrivals(const FocusArrivals&) = delete;
  FocusArrivals& operator=(const FocusArrivals&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, long* /*result*/) override {
    // The message is an xcb event for this type alone; the casts below would be wrong for any
    // other.
    if (type != "xcb_generic_event_t") return false;
    // The high bit marks an event that another client sent.
    if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_FOCUS_IN) {
      // For example, a sent event with type 0x89 is masked to 9, which is a focus arrival. The
      // callback runs inside Qt's event delivery, before Qt has acted on the focus itself.
      on_focus_(static_cast<const xcb_focus_in_event_t*>(message)->event);
    }
    return false;
  }

 private:
  std::function<void(WId)> on_focus_;
};

class ToolPanelTest : public PanelsFixture {
 protected:
  // Tests that need the small panel set these flags back to false before they open the window.
  ToolPanelTest() {
    config_.enable_meeting_to_live = config_.enable_meeting_record = true;
    restless_mouse_.callOnTimeout([] {
      // The timer runs from construction on, so it also fires before the meeting window exists;
      // the check keeps `MoveMouse` from asking for a window that is not there.
      if (IsOpen("MainMeetingViewUI")) MoveMouse();
    });
    restless_mouse_.start(500);
  }

  QWidget& OpenAsHost() {
    OpenWindow();
    // Drops the calls made while the window was opening, so a test counts from the panel's opening
    // on.
    host_.Forget();
    return OpenToolPanel();
  }

  // Checks on the way that the record icon agrees with the switch. It works on a hidden panel too,
  // because the button's visibility is judged relative to the panel.
  static bool LooksRecording(const QWidget& panel) {
    const bool on = Button(panel, kRecordSwitch).isChecked();
    EXPECT_TRUE(panel.findChild<QLabel*>(on ? "label_record_002" : "label_record_001"));
    return on;
  }

 private:
  /// Keeps the panel from hiding on a slow machine.
  QTimer restless_mouse_;
};

TEST_F(ToolPanelTest, EachSwitchSendsItsSettingOnce) {
  QWidget& panel = OpenAsHost();
  Screenshot(panel, "tool_panel");
  const std::pair<const char*, std::string> switches[] = {
      {"meeting_toolbar_label_1", "allMemberSpeech"},
      {"meeting_toolbar_label_3", "newMemberNoVoice"},
      {"meeting_toolbar_label_4", "allowInviteOthers"},
      {"meeting_toolbar_label_5", "allowCallOthers"},
      {kLiveSwitch, "meetingToLive"},
  };
  for (const auto& [label, key] : switches) {
    for (const char* value : {"on", "off"}) {
      // The switches start off, so the first press gives "on" and the second "off". `ElementsAre`
      // with one line fails on a missing setting as well as on one sent twice.
      Press(Button(panel, label));
      EXPECT_THAT(TakeSettings(), ElementsAre('|' + key + '|' + value));
      ASSERT_TRUE(panel.isVisible());
    }
  }
}

TEST_F(ToolPanelTest, RecordingStopsOnlyWhenConfirmed) {
  QWidget& panel = OpenAsHost();
  Press(Button(panel, kRecordSwitch));
  EXPECT_THAT(TakeSettings(), ElementsAre("|meetingRecord|on"));
  Receive("meetingRecord", "on");
  QWidget& notice = Find(window(), "MeetingRecordingPanelUI");
  Screenshot(window(), "recording_notice");
  Click(notice, "button_common_blue");
  EXPECT_FALSE(notice.isVisible());

  Press(Button(panel, kRecordSwitch));
  // Pressing the switch while recording closes the panel and asks first. The left button declines:
  // the switch stays on and nothing is sent.
  EXPECT_FALSE(panel.isVisible());
  Screenshot(MessageBox(), "recording_stop_question");
  Click(MessageBox(), "left_button");
  EXPECT_TRUE(LooksRecording(panel));
  EXPECT_THAT(TakeSettings(), IsEmpty());

  // Opening again shows the same panel object, so `panel` remains valid and is used for the checks
  // that follow.
  Press(Button(OpenToolPanel(), kRecordSwitch));
  Confirm();
  EXPECT_FALSE(LooksRecording(panel));
  EXPECT_THAT(TakeSettings(), ElementsAre("|meetingRecord|off"));

  Receive("meetingRecord", "fail");
  EXPECT_TRUE(SeeText(Text("pv_meeting_record_close_fail")));
  // The host failed to stop, so the switch goes back to on and the window still shows the
  // recording.
  EXPECT_TRUE(LooksRecording(panel));
  EXPECT_TRUE(Shows(window(), Text("meeting_window_recording")));
}

TEST_F(ToolPanelTest, ARefusedStartIsUndoneWithoutAnotherRequest) {
  QWidget& panel = OpenAsHost();
  const int height = panel.height();
  const struct {
    const char* label;
    const char* key;
    const char* toast;
  } features[] = {{kLiveSwitch, "meetingToLive", "pv_live_open_fail"},
                  {kRecordSwitch, "meetingRecord", "pv_meeting_record_open_fail"}};
  for (const auto& feature : features) {
    Press(Button(panel, feature.label));
    // Removes the request that the press itself made. Whatever is recorded after this would come
    // from undoing the switch, and nothing may be.
    host_.Forget();
    Receive(feature.key, "fail");
    EXPECT_TRUE(SeeText(Text(feature.toast)));
    EXPECT_FALSE(Button(panel, feature.label).isChecked());
    EXPECT_FALSE(host_.Heard("OnSetLiveLimits"));
    EXPECT_THAT(TakeSettings(), IsEmpty());
  }
  EXPECT_FALSE(LooksRecording(panel));
  EXPECT_FALSE(IsOpen("MessageBoxDialogUI"));
  // The failed live start must also take back the room that its extra controls needed.
  EXPECT_EQ(panel.maximumHeight(), height);
}

TEST_F(ToolPanelTest, TheHostLimitsTheAudienceAndSharesTheLink) {
  QWidget& panel = OpenAsHost();
  // The panel stands above its button, so it has to grow upwards: the height changes to 385 while
  // this bottom edge stays.
  const int bottom = panel.geometry().bottom();
  Press(Button(panel, kLiveSwitch));
  auto& range = Find<QComboBox>(panel, "comboBox_range");
  QTest::keyClick(&range, Qt::Key_Down);
  Click(panel, "button_arrow_right");
  // The matcher fixes the number and the order of the calls, so a repeated request fails here too.
  EXPECT_THAT(host_.Calls("OnSetLiveLimits"),
              ElementsAre(EndsWith("|get"), EndsWith("|limit"), EndsWith("|user_set")));
  EXPECT_FALSE(panel.isVisible());

  sdk().ShowLiveVisiableRange({true, {"a", "b", "c"}, {"x", "y"}});
  const QString summary = Find<QAbstractButton>(panel, "button_arrow_right").text();
  // The report has three entries in its first list and two in its second, and the text gives the
  // second count before the first, as in "2 … 3".
  EXPECT_EQ(summary.count(QRegExp("2.*3")), 1) << summary.toStdString();
  EXPECT_TRUE(
      ProcessEventsUntil([&] { return panel.height() == 385 && panel.geometry().bottom() == bottom; }));
  Screenshot(panel, "tool_panel_live");

  // Until the host reports the link as ready, a press brings a toast and no call. The same button
  // reaches the host once "ready" has come.
  Click(panel, "button_text_002");
  EXPECT_TRUE(SeeText(Text("meeting_toast_share_url_not_ready")));
  EXPECT_FALSE(host_.Heard("OnShareLiveUrl"));
  Receive("meetingLiveUrl", "ready");
  Click(OpenToolPanel(), "button_text_002");
  WaitFor("OnShareLiveUrl");
}

TEST_F(ToolPanelTest, AutoMuteIsLockedWhileMembersMustApply) {
  config_.enable_meeting_to_live = config_.enable_meeting_record = false;
  OpenWindow();
  MuteAll("apply");
  EXPECT_FALSE(IsOpen("MeetingToolPanelUI"));
  host_.Forget();
  QWidget& panel = OpenToolPanel();
  // Without the live and record parts the panel is 190 px high, against 385 with the live controls
  // open.
  EXPECT_EQ(panel.size(), QSize(311, 190));
  Screenshot(panel, "tool_panel_locked");
  Click(panel, "button_auto_mute_locked");
  EXPECT_TRUE(SeeText(Text("meeting_apply_talk_cannot_set")));
  EXPECT_THAT(TakeSettings(), IsEmpty());

  MuteAll("allow");
  // Once members may speak again the ordinary switch replaces the locked button, and it is on.
  EXPECT_TRUE(Button(panel, "meeting_toolbar_label_3").isChecked());
}

// As when the meeting ends, or a busy host answers, between the question's showing and its focus.
TEST_F(ToolPanelTest, AQuestionAnsweredAsItsFocusArrivesLeavesThePanelWorking) {
  config_.enable_meeting_to_live = config_.enable_meeting_record = false;
  OpenWindow();
  QWidget& panel = OpenToolPanel();
  Await("the panel's focus", [&] { return panel.isActiveWindow(); });
  bool answered = false;
  // Runs for each focus arrival and looks for the question by its native window id. After one
  // answer `answered` makes it ignore further arrivals.
  const FocusArrivals arrivals([&](WId window) {
    for (QWidget* question : QApplication::topLevelWidgets()) {
      if (answered || question->objectName() != "MuteMessageBoxDialogUI" ||
          question->internalWinId() != window) {
        continue;
      }
      // Sent as a real click is sent on, so that the question's deletion falls due in any loop run while
      // Qt acts on its focus. `Click` would also wait, and let the focus in first.
      for (const char* name : {"choice_apply", "right_button"}) {
        auto* button = question->findChild<QAbstractButton*>(name);
        // A failed assertion leaves just this callback. `answered` then stays false, and the wait
        // below fails in turn.
        ASSERT_TRUE(button) << name;
        // At most 12 px from the left edge: a button 80 px wide is hit at 12, one 16 px wide at 8.
        const QPoint at(std::min(button->width() / 2, 12), button->height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          // A mouse event names the buttons held after it, so the press carries the left one and
          // the release none.
          const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
          QMouseEvent click(type, at, button->mapToGlobal(at), Qt::LeftButton, held, {});
          QApplication::sendEvent(button, &click);
        }
      }
      answered = true;
    }
  });
  Press(Button(window(), "meeting_all_close_microphone"));
  Await("the question's focus", [&] { return answered; });
  EXPECT_FALSE(IsOpen("MuteMessageBoxDialogUI"));
  // The lock in the panel shows that the answer took effect and that the panel can still be
  // opened.
  Find(OpenToolPanel(), "button_auto_mute_locked");
}

TEST_F(ToolPanelTest, ARangeReportOpensAClosedPanel) {
  config_.meeting_to_live = true;
  OpenWindow();
  EXPECT_FALSE(IsOpen("MeetingToolPanelUI"));
  // No button is pressed here; the report alone opens the panel, at the full height of the live
  // part.
  sdk().ShowLiveVisiableRange({true, {"a"}, {}});
  EXPECT_EQ(Window("MeetingToolPanelUI").height(), 385);
}

TEST_F(ToolPanelTest, SurvivesItsOwnListAndClosesOnAClickElsewhere) {
  const test_support::WindowManager manager;
  const auto click = [](const QWidget& widget, const QPoint& point) {
    const QPoint global = widget.mapToGlobal(point);
    test_support::ClickAt(global.x(), global.y());
  };
  config_.meeting_to_live = true;
  // Focus is granted by the window manager in its own time, so the wait allows up to 30 seconds.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&OpenWindow(), 30'000));
  QWidget& panel = OpenToolPanel();
  Await("the panel's focus", [&] { return panel.isActiveWindow(); });

  auto& range = Find<QComboBox>(panel, "comboBox_range");
  // The list is a window of its own and takes the focus from the panel. The panel has to stay open
  // during that, or the choice below could not be made.
  click(range, range.rect().center());
  Await("the list", [&] { return range.view()->isVisible(); });
  Screenshot(*range.view()->window(), "tool_panel_range_list");
  const QImage shown = test_support::CaptureWindow(panel);
  EXPECT_EQ(shown.size(), panel.size());
  // Compares a pixel near the corner as the server shows it with the panel's own drawing, while
  // the list is open.
  EXPECT_EQ(shown.pixelColor(5, 5), test_support::ColorAt(panel, {5, 5}));
  QTest::keyClick(range.view(), Qt::Key_Down);
  QTest::keyClick(range.view(), Qt::Key_Enter);
  Find(panel, "frame_range_select");

  click(window(), {100, 200});
  Await("the panel to close", [&] { return !panel.isVisible(); });
  // Movement over the window can bring back a panel that is merely hidden, so this shows that the
  // click really closed it.
  MoveMouse();
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(ToolPanelTest, AnApplicationGetsItsPictureAndOpens) {
  config_.third_apps = {{"icon-a", "", "Agenda", "app://agenda"},
                        {"icon-b", "", "<b>Vote", "app://vote"},
                        {"icon-c", "", "会议纪要", "app://minutes"}};
  // Fills the list up from three entries to six with copies of the last one.
  config_.third_apps.resize(6, {"icon-d", "", "Whiteboard", "app://board"});
  QImage picture(44, 44, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const std::string path = folder_.path().value() + "/picture.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));

  Click(OpenWindow(), "apps_button");
  QWidget& popup = Window("ThirdPartyForm");
  auto& list = Find<QListWidget>(popup, "listWidget");
  ASSERT_EQ(list.count(), 6);
  // Samples a point inside the icon's area of the item; the solid fill makes one pixel enough to
  // recognise the picture.
  const auto has_picture = [&](int index) {
    return test_support::ColorAt(*list.itemWidget(list.item(index)), {30, 22}) == QColor(Qt::darkCyan);
  };
  sdk().UpdateThirdAppImage("icon-b", path);
  EXPECT_TRUE(ProcessEventsUntil([&] { return has_picture(1); }));
  // The picture was sent for "icon-b", so the neighbouring entry must stay without it.
  EXPECT_FALSE(has_picture(0));
  Screenshot(popup, "apps_popup");

  QTest::mouseClick(list.itemWidget(list.item(1)), Qt::LeftButton);
  EXPECT_THAT(host_.Calls("OnOpenThirdApp"), ElementsAre("OnOpenThirdApp|app://vote"));
  MoveMouse();
  EXPECT_FALSE(popup.isVisible());
}

}  // namespace
}  // namespace client_mirel
