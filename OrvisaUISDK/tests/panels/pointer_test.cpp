// The panels as a user meets them: a real pointer on the X server, with and without a window manager.

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QScreen>
#include <QTabBar>

#include "panels/panels_fixture.h"
#include "support/screen_capture.h"
#include "testing/x_desktop.h"
#include "view/member_panel/list_item.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;

/// Counts the times a widget is shown.
class ShowCounter : public QObject {
 public:
  // The counter holds a reference and takes its filter off in the destructor, so the widget must
  // outlive it. Shows before this point are not counted.
  explicit ShowCounter(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
  ~ShowCounter() override { widget_.removeEventFilter(this); }
  ShowCounter(const ShowCounter&) = delete;
  ShowCounter& operator=(const ShowCounter&) = delete;

  int count() const { return count_; }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // The comparison adds 1 for a show and 0 for anything else. Returning false afterwards passes
    // the event on, so counting does not change how the widget behaves.
    count_ += event->type() == QEvent::Show;
    return false;
  }

 private:
  QWidget& widget_;
  int count_ = 0;
};

class PointerTest : public PanelsFixture {
 protected:
  /// Clicks with the real pointer, at the widget's centre unless told otherwise.
  static void PointAndClick(const QWidget& widget, std::optional<QPoint> at = {}, int button = 1) {
    // `at` is in the widget's own coordinates, while the pointer needs a place on the screen. The
    // buttons carry X numbers: 1 is the left, 3 the right.
    const QPoint global = widget.mapToGlobal(at.value_or(widget.rect().center()));
    test_support::ClickAt(global.x(), global.y(), button);
  }

  /// As the X server has it, which may lag behind what Qt believes.
  static std::optional<QRect> Mapped(const QWidget& window) {
    // Not winId(), which would make the window's siblings native as a side effect.
    if (!window.internalWinId()) return std::nullopt;
    const auto state = test_support::QueryWindow(window.internalWinId());
    // No native window yet, an id the server does not know and a window that is not viewable all
    // give the same empty answer, so callers can treat it as "not on the screen".
    if (!state || !state->viewable) return std::nullopt;
    const test_support::ScreenRect& rect = state->geometry;
    return QRect(rect.x, rect.y, rect.width, rect.height);
  }

  static void AwaitMapped(const QWidget& window, bool mapped) {
    Await(window.objectName().toStdString() + (mapped ? " to appear" : " to go"),
          [&] { return Mapped(window).has_value() == mapped; });
  }

  /// Opens the meeting window and gives it the keyboard, as a user's click would.
  QWidget& OpenAndFocus() {
    QWidget& shown = OpenWindow();
    shown.activateWindow();
    Await("the window's focus", [&] { return shown.isActiveWindow(); });
    return shown;
  }

  /// Clicks the button and waits until the window that it opens is on the screen with the keyboard.
  QWidget& OpenByPointer(const QWidget& button, const char* window_name) {
    PointAndClick(button);
    QWidget& opened = Window(window_name);
    // Being mapped and having the keyboard are separate events, and the second may come later.
    // Waiting for both keeps a following click or key from arriving before the window is active.
    AwaitMapped(opened, true);
    Await(std::string(window_name) + "'s focus", [&] { return opened.isActiveWindow(); });
    return opened;
  }

  QWidget& OpenToolPanelByPointer() {
    return OpenByPointer(Button(ToolBar(), "meeting_open_operate_panel"), "MeetingToolPanelUI");
  }

  /// The panel is still open when a switch in it takes a real click.
  void ExpectSwitchReachesTheHost(const QWidget& panel) {
    // Forgetting first means that the single expected line below can come from this click alone,
    // not from settings sent while the panel was being opened.
    host_.Forget();
    PointAndClick(Button(panel, "meeting_toolbar_label_4"));
    // The wait does not throw, so a failure can still report whether the panel had gone from under
    // the pointer.
    if (!ProcessEventsUntil([&] { return host_.Heard("OnUpdateMeetingConfig"); }, std::chrono::seconds(10))) {
      ADD_FAILURE() << "no setting; the panel is " << (Mapped(panel) ? "mapped" : "unmapped");
    }
    EXPECT_THAT(TakeSettings(), ElementsAre("|allowInviteOthers|on"));
    EXPECT_TRUE(Mapped(panel));
  }

  /// The share of the widget's own solid pixels that the X server shows at its place.
  static double DrawnShare(QWidget& widget) {
    // `grab` has the widget paint itself into an image, independent of what reached the screen.
    // That image is the standard against which the capture of the same area is held.
    const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage screen = test_support::CaptureScreen({widget.mapToGlobal(QPoint()), widget.size()});
    int solid = 0;
    int drawn = 0;
    for (int y = 0; y < own.height(); ++y) {
      for (int x = 0; x < own.width(); ++x) {
        const QColor mine = own.pixelColor(x, y);
        // Pixels that let the background through look different on the screen by nature, so alpha
        // below 224 of 255 leaves a pixel out of both counts.
        if (mine.alpha() < 224) continue;
        const QColor seen = screen.pixelColor(x, y);
        ++solid;
        // The largest difference of the three channels decides. Own (100, 100, 100) against seen
        // (110, 95, 116) differs by 10, 5 and 16 and counts as drawn; a blue of 117 would not.
        drawn += std::max({std::abs(seen.red() - mine.red()), std::abs(seen.green() - mine.green()),
                           std::abs(seen.blue() - mine.blue())}) <= 16;
      }
    }
    // A widget without one solid pixel scores 0, so a blank one cannot pass as fully drawn; it
    // also avoids dividing by zero.
    return solid ? static_cast<double>(drawn) / solid : 0;
  }

  static void ExpectDrawn(QWidget& notice, const QString& name) {
    double share = 0;
    // The share is assigned inside the condition, so the message below can give the last value
    // measured. The notice gets up to four seconds because painting may reach the server later.
    const bool drawn =
        ProcessEventsUntil([&] { return (share = DrawnShare(notice)) > 0.98; }, std::chrono::seconds(4));
    const QWidget& shown = *notice.window();
    // The picture is saved before the expectation and whatever the outcome, and it shows the whole
    // window around the notice.
    test_support::SavePicture(test_support::CaptureScreen({shown.mapToGlobal(QPoint()), shown.size()}), name);
    EXPECT_TRUE(drawn) << notice.objectName().toStdString() << " shows " << share * 100 << " % of its pixels";
  }

  /// As a user would: open it with the gear, close it with its own button.
  static void OpenAndCloseTheSettings() {
    PointAndClick(Find(window(), "settings_button"));
    QWidget& settings = Window("DeviceSettingsWindow");
    AwaitMapped(settings, true);
    // The window deletes itself on closing.
    const WId id = settings.internalWinId();
    PointAndClick(Find(settings, "window_close_button"));
    // The lambda holds the saved id and not `settings`, which may be a dangling reference by now.
    // An id that the server no longer knows counts as gone, just like an unmapped window.
    Await("the settings to go", [id] {
      const auto state = test_support::QueryWindow(id);
      return !state || !state->viewable;
    });
  }

  /// Both are children of the meeting window made after the settings window has come and gone.
  void ExpectHostsNoticesDrawn() {
    AddSilentMember("b", "Ben Ito");
    OpenAndFocus();
    OpenAndCloseTheSettings();

    // The settings window has been opened and closed by now, and the order matters: a notice
    // created earlier would not show what that visit does to windows made after it.
    Receive("meetingRecord", "on");
    ExpectDrawn(Find(window(), "MeetingRecordingPanelUI"), "recording_notice_after_settings");
    // The policy is set through the dialog before the applicants are reported, so that the request
    // arrives in a meeting where members have to apply.
    MuteAll("apply");
    std::vector<OVUISDK::OVUISDKMeetingMember> applicants(1);
    applicants[0].user_id = "8";
    applicants[0].display_name = "Ben Ito";
    sdk().UpdateAppiedMembers(1, applicants);
    ExpectDrawn(Find(window(), "ApplySpeakToastUI"), "apply_toast_after_settings");
  }

  QWidget& OpenAppsByPointer() { return OpenByPointer(Find(window(), "apps_button"), "ThirdPartyForm"); }

  static void SaveScreen(const QString& name) {
    // What a window that went uncovers is drawn again on the next turns of the loop.
    test_support::ProcessEvents();
    test_support::SavePicture(test_support::CaptureScreen(QGuiApplication::primaryScreen()->geometry()),
                              name);
  }

  // Three stages: the open panel hides with no help from the test, the pointer over the button
  // brings it back, and a click on that button must leave it open, focused and working.
  void ReopenAfterHidingByItself(const char* capture) {
    OpenAndFocus();
    QWidget& panel = OpenToolPanelByPointer();
    const QAbstractButton& more = Button(ToolBar(), "meeting_open_operate_panel");
    const QPoint corner = more.mapToGlobal(QPoint());
    // The place is reckoned from the button's top left corner. With the corner at (1000, 800) the
    // panel starts at (805, 590); being 190 high it ends at 780, which leaves 20 px above the
    // button.
    EXPECT_EQ(Mapped(panel), QRect(corner.x() - 192 - 3, corner.y() - 20 - 190, 311, 190));
    // No movement or click is sent during this wait, so the panel's own hiding is what ends it.
    AwaitMapped(panel, false);

    // Moving onto the button shows the toolbar, and the panel with it, before the click.
    test_support::MovePointer(corner.x() + 1, corner.y() + 1);
    AwaitMapped(panel, true);
    PointAndClick(more);
    // The panel was already up before the click, so this guards against the click toggling it away
    // again.
    AwaitMapped(panel, true);
    Await("the panel's focus", [&] { return panel.isActiveWindow(); });
    test_support::SaveWindowCapture(panel, capture);
    ExpectSwitchReachesTheHost(panel);
  }
};

TEST_F(PointerTest, TheApplicationsPopupOpensAboveItsButtonAndClosesOnAChoice) {
  // Set before the window opens. The two entries differ in address, so the call at the end tells
  // which one was chosen.
  config_.third_apps = {{"icon-a", "", "Agenda", "app://agenda"},
                        {"icon-b", "", "会议纪要", "app://minutes"}};
  OpenAndFocus();
  const QWidget& button = Find(window(), "apps_button");
  PointAndClick(button);
  QWidget& popup = Window("ThirdPartyForm");
  AwaitMapped(popup, true);
  const QPoint corner = button.mapToGlobal(QPoint());
  const std::optional<QRect> place = Mapped(popup);
  ASSERT_TRUE(place);
  // At 166 px high, with its top 28 + 146 = 174 px above the button's corner, the popup ends 8 px
  // above the button.
  EXPECT_EQ(place->size(), QSize(311, 166));
  // The window puts the anchor 28 px above the button.
  EXPECT_EQ(place->topLeft(), corner - QPoint(0, 28 + 146));
  test_support::SaveWindowCapture(popup, "apps_popup_pointer");

  auto& list = Find<QListWidget>(popup, "listWidget");
  PointAndClick(*list.itemWidget(list.item(1)));
  WaitFor("OnOpenThirdApp");
  EXPECT_THAT(host_.Calls("OnOpenThirdApp"), ElementsAre("OnOpenThirdApp|app://minutes"));
  AwaitMapped(popup, false);
}

TEST_F(PointerTest, TheMemberMenuOpensAtThePointerAndItsChoiceReachesTheHost) {
  AddSilentMember("b", "Ben Ito");
  OpenAndFocus();
  host_.Forget();
  MemberRow& row = Row("Ben");
  // Taken before the click, because the menu's place is compared with where the pointer was.
  const QPoint at = row.mapToGlobal(row.rect().center());
  PointAndClick(row, {}, 3);
  QMenu* menu = nullptr;
  // Another kind of popup casts to null and keeps the wait going. The pointer is stored as part of
  // the condition, so it is set once the wait returns.
  Await("the menu", [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
  AwaitMapped(*menu, true);
  // Moved left only as far as the screen's edge needs.
  const QRect shown = *Mapped(*menu);
  EXPECT_EQ(shown.top(), at.y());
  // The screen is taken to be 1600 px wide. A click at x = 1500 with a menu 180 px wide gives
  // min(1500, 1420), so the menu starts at 1420; a click at 900 leaves it at 900.
  EXPECT_EQ(std::min(at.x(), 1600 - shown.width()), shown.left());
  test_support::SaveWindowCapture(*menu, "member_menu_pointer");

  for (QAction* action : menu->actions()) {
    if (action->text() != Text("meeting_close_microphone")) continue;
    PointAndClick(*menu, menu->actionGeometry(action).center());
  }
  Await("the setting", [&] { return host_.Heard("OnUpdateMeetingConfig"); });
  // This setting concerns one member, so the user field is filled, unlike the settings of the
  // whole meeting, where it is empty.
  EXPECT_THAT(TakeSettings(), ElementsAre("user-b|memberMicrophone|off"));
  AwaitMapped(*menu, false);
}

TEST_F(PointerTest, TheApplyTabDecidesOnTheTickedApplicant) {
  AddSilentMember("b", "Ben Ito");
  OpenAndFocus();
  MuteAll("apply");
  std::vector<OVUISDK::OVUISDKMeetingMember> applicants(2);
  applicants[0].user_id = "8";
  applicants[0].display_name = "Ben Ito";
  applicants[1].user_id = "9";
  applicants[1].display_name = "陈思远";
  sdk().UpdateAppiedMembers(2, applicants);
  // The tab for applications is the third, at index 2, and is waited for since the bar must
  // contain it before its rectangle can be clicked.
  Await("the apply tab", [] { return Tabs().count() == 3; });
  QTabBar& bar = *Tabs().tabBar();
  PointAndClick(bar, bar.tabRect(2).center());
  Await("the apply page", [] { return Tabs().currentIndex() == 2; });

  QWidget& page = Find(window(), "MeetingApplyListUI");
  // `Row` searches the current tab, which is why the page change is awaited first. Ben Ito is in
  // the list too, but stays unticked.
  QCheckBox& tick = *Row("陈思远").findChild<QCheckBox*>();
  PointAndClick(tick);
  QAbstractButton& agree = Find<QAbstractButton>(page, "btn_meeting_agree");
  // The button becoming enabled shows that the tick has been taken in; a click sent sooner could
  // hit a disabled button.
  Await("the buttons", [&] { return agree.isEnabled(); });
  EXPECT_EQ(agree.size(), QSize(97, 30));
  test_support::SaveWindowCapture(window(), "apply_tab_pointer");
  PointAndClick(agree);
  QWidget& question = MessageBox();
  AwaitMapped(question, true);
  PointAndClick(Find(question, "right_button"));
  WaitFor("OnDealApplyTalk");
  // The call ends in 9, the id of the ticked applicant. With exactly one call expected, a decision
  // on applicant 8 as well would fail the test.
  EXPECT_THAT(host_.Calls("OnDealApplyTalk"), ElementsAre(testing::EndsWith("|1|9")));
}

TEST_F(PointerTest, TheHostsNoticesAreDrawnAfterTheSettingsWindowWasOpened) { ExpectHostsNoticesDrawn(); }

TEST_F(PointerTest, TheHostsNoticesAreDrawnUnderAWindowManagerAfterTheSettingsWindowWasOpened) {
  // Started before any window opens and kept until the test's end, so that the manager handles
  // each window from its first mapping on.
  const test_support::WindowManager manager;
  ExpectHostsNoticesDrawn();
}

TEST_F(PointerTest, TheMembersApplyHintIsDrawnAfterTheSettingsWindowWasOpened) {
  JoinAsMember();
  config_.mute_audio = true;
  OpenAndFocus();
  OpenAndCloseTheSettings();

  // The hint belongs to a member who is muted and has to apply, so both settings are delivered
  // before it is looked for.
  Receive("allNoTalk", "on");
  Receive("needApplyTalk", "on");
  ExpectDrawn(Find(window(), "BubbleTipsWidget"), "apply_hint_after_settings");
}

TEST_F(PointerTest, TheChosenAudienceOpensFromAnywhereBetweenItsCaptionAndItsArrow) {
  // Both flags are set before the window is made, so the panel opens with its live part, which
  // holds the audience list.
  config_.enable_meeting_to_live = config_.meeting_to_live = true;
  OpenAndFocus();
  QWidget& panel = OpenToolPanelByPointer();
  auto& range = Find<QComboBox>(panel, "comboBox_range");
  PointAndClick(range);
  Await("the list", [&] { return range.view()->isVisible(); });
  // The keys go to the open list's view: one step down, then Enter to choose that entry. The row
  // looked up in the loop below belongs to this choice.
  QTest::keyClick(range.view(), Qt::Key_Down);
  QTest::keyClick(range.view(), Qt::Key_Enter);

  // First with the text it was made with, then with the audience that the host reports.
  for (const char* step : {"setup", "report"}) {
    const QWidget& row = Find(panel, "frame_range_select");
    AwaitMapped(panel, true);
    test_support::ProcessEvents();
    test_support::SaveWindowCapture(panel, QString("tool_panel_audience_") + step);
    const QWidget& caption = *row.findChild<QLabel*>();
    const QAbstractButton& audience = Find<QAbstractButton>(row, "button_arrow_right");
    // `right()` is the last pixel inside a rectangle, so a button that reaches the edge of a row
    // 280 px wide has 279 here.
    EXPECT_EQ(audience.geometry().right(), row.width() - 1) << step;
    host_.Forget();
    // The point lies 24 px past the caption's end at half the row's height, in the stretch between
    // caption and arrow, where the button must still take the click.
    PointAndClick(row, QPoint(caption.geometry().right() + 24, row.height() / 2));
    EXPECT_TRUE(ProcessEventsUntil([&] { return host_.Heard("OnSetLiveLimits"); }, std::chrono::seconds(5)))
        << step << ": the audience button spans " << audience.geometry().left() << " to "
        << audience.geometry().right() << " beside a caption ending at " << caption.geometry().right();
    EXPECT_THAT(host_.Calls("OnSetLiveLimits"), ElementsAre(testing::EndsWith("|user_set")));
    AwaitMapped(panel, false);
    sdk().ShowLiveVisiableRange({true, {"a", "b"}, {}});
  }
}

TEST_F(PointerTest, AMembersIconsKeepTheirMarginsBesideTheNameAndTheMarkers) {
  AddSilentMember("b", "Ben Ito");
  OpenAndFocus();
  // `Row` hands out the base type, while the lock and the sort guide are switched through
  // `ListItem`. The cast is unchecked and relies on this tab's rows being of that type.
  auto& row = static_cast<ListItem&>(Row("Ben"));
  const auto place = [&row](const char* name) -> std::optional<QRect> {
    // The names are patterns, since the icons' names go on after a common prefix. `value(0)` is
    // null when nothing matches, so an absent widget and a hidden one both give no place.
    const QWidget* widget = row.findChildren<QWidget*>(QRegularExpression(name)).value(0);
    if (!widget || !widget->isVisible()) return std::nullopt;
    return QRect(widget->mapTo(&row, QPoint()), widget->size());
  };
  // What the screen shows there: the icon's light strokes, and only the row's dark ground beside it.
  const auto light_pixels = [&row](const QRect& area) {
    const QImage seen = test_support::CaptureScreen({row.mapToGlobal(area.topLeft()), area.size()});
    int light = 0;
    for (int y = 0; y < seen.height(); ++y) {
      // A pixel counts as light above a grey value of 128, so the dark ground adds nothing and the
      // result is the number of pixels belonging to strokes.
      for (int x = 0; x < seen.width(); ++x) light += qGray(seen.pixel(x, y)) > 128;
    }
    return light;
  };

  const struct {
    bool lock;
    bool sort_guide;
  } kMarkers[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& markers : kMarkers) {
    row.SetLockVisible(markers.lock);
    row.ShowSortGuide(markers.sort_guide);
    test_support::ProcessEvents();
    const std::string shown =
        std::string(markers.lock ? "lock" : "none") + (markers.sort_guide ? " and guide" : "");
    const QRect name = *place("^label_name$");
    const QRect camera = *place("^label_camera_");
    const QRect microphone = *place("^label_micro_");
    const QRect line = *place("^frame_row_line$");
    // The lock stays optional because the first case hides it; the four places above are
    // dereferenced at once and must exist in all cases.
    const std::optional<QRect> lock = place("^label_lock$");
    if (lock) {
      EXPECT_GT(lock->left(), name.right()) << shown;
    }
    const QRect before_camera = lock.value_or(name);
    // Both edges are inclusive, hence the extra 1: a name ending at pixel 199 and a camera
    // starting at 216 leave 200 to 215 free, which is 16. With a lock shown, the gap is measured
    // from the lock instead.
    EXPECT_EQ(camera.left() - before_camera.right() - 1, 16) << shown;
    EXPECT_EQ(microphone.left() - camera.right() - 1, 16) << shown;
    // Two right edges are compared here, so nothing is subtracted: a line ending at 299 and a
    // microphone ending at 296 leave the 3 px that `margin` covers.
    EXPECT_EQ(line.right() - microphone.right(), 3) << shown;

    const QRect gap(camera.right() + 1, microphone.top(), 16, microphone.height());
    const QRect margin(microphone.right() + 1, microphone.top(), 3, microphone.height());
    // Without this wait the two checks for darkness could pass on a row that has not been painted
    // yet.
    Await("the microphone on the screen", [&] { return light_pixels(microphone) > 20; });
    EXPECT_EQ(light_pixels(gap), 0) << shown;
    EXPECT_EQ(light_pixels(margin), 0) << shown;
  }
  test_support::SaveWindowCapture(window(), "member_row_icons");
}

TEST_F(PointerTest, TheToolPanelReopensAfterHidingWithoutAWindowManager) {
  ReopenAfterHidingByItself("tool_panel_reopened");
}

TEST_F(PointerTest, TheToolPanelReopensAfterHidingUnderAWindowManager) {
  const test_support::WindowManager manager;
  ReopenAfterHidingByItself("tool_panel_reopened_openbox");
}

struct MinimisedCase {
  const char* name;
  bool apps;
  bool window_manager;
};

class MinimisedPanelTest : public PointerTest, public testing::WithParamInterface<MinimisedCase> {};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const MinimisedCase& shown, std::ostream* out) { *out << shown.name; }

TEST_P(MinimisedPanelTest, GoesWithItsWindowAndStaysAwayAtTheRestore) {
  const MinimisedCase& shown = GetParam();
  // An optional, so that a manager runs for the whole test in the cases that ask for one and is
  // never started in the others.
  std::optional<test_support::WindowManager> manager;
  if (shown.window_manager) manager.emplace();
  config_.third_apps = {{"icon-a", "", "Agenda", "app://agenda"}};
  OpenAndFocus();
  const auto open = [&]() -> QWidget& { return shown.apps ? OpenAppsByPointer() : OpenToolPanelByPointer(); };
  QWidget& panel = open();
  // Made after the panel has opened, so that first show is left out and any later one means that
  // the panel came back.
  const ShowCounter shows(panel);
  PointAndClick(Find(window(), "window_minimize_button"));
  // Without a window manager nobody iconifies the window, and it stays where it is.
  if (shown.window_manager) AwaitMapped(window(), false);
  SaveScreen(QString("minimised_") + shown.name);
  // Activity keeps the auto-hide from being what closes it.
  Await("the panel to go", [&] {
    MoveMouse();
    return !Mapped(panel);
  });

  window().showNormal();
  AwaitMapped(window(), true);
  // A panel that is still open comes back with the pointer's movement over the window.
  QAbstractButton& more = Button(ToolBar(), "meeting_open_operate_panel");
  const QPoint over = more.mapToGlobal(more.rect().center());
  test_support::MovePointer(over.x(), over.y());
  Await("the pointer over the toolbar", [&] { return more.isVisible() && more.underMouse(); });
  test_support::ProcessEvents();
  // The first check sees the state at this moment; the count also catches a panel that flashed up
  // and went again during the restore.
  EXPECT_FALSE(Mapped(panel));
  EXPECT_EQ(shows.count(), 0);
  SaveScreen(QString("restored_") + shown.name);

  // Its button still opens it, and a click elsewhere closes it.
  open();
  EXPECT_TRUE(Mapped(panel));
  PointAndClick(window(), QPoint(100, 200));
  AwaitMapped(panel, false);
}

// Both popups, each with and without a window manager. The names become part of the test names, so
// they must be unique and free of spaces or punctuation.
const MinimisedCase kMinimisedCases[] = {
    {"ToolPanel", false, false},
    {"ToolPanelUnderOpenbox", false, true},
    {"AppsPopup", true, false},
    {"AppsPopupUnderOpenbox", true, true},
};
INSTANTIATE_TEST_SUITE_P(, MinimisedPanelTest, testing::ValuesIn(kMinimisedCases),
                         [](const testing::TestParamInfo<MinimisedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace client_mirel
