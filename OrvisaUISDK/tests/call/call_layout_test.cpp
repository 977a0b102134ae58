// Where the call screens put their buttons, which names a style sheet selects them by, and where their
// toasts appear.

#include <QFrame>
#include <QMainWindow>
#include <QToolButton>

#include "base_view/common/control/toast_ui.h"
#include "call/call_fixture.h"
#include "view/call/ringing/voip_callee_form_ui.h"
#include "view/call/ringing/voip_caller_failed_down_form_ui.h"
#include "view/call/ringing/voip_caller_form_ui.h"
#include "view/call/talking/voip_main_forms.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;

class CallLayout : public CallFixture {
 protected:
  /// Every form that holds call buttons.
  struct Forms {
    Forms() { voice_call.setVoipType(VoipTypeVoice); }

    VoipCalleeFormUI incoming;
    VoipCalleeFormUI voice_call;
    VoipCallerFormUI outgoing;
    VoipCallerFailedDownFormUI failed;
    VoipMainFormUI talking{nullptr};
  };

  /// Lays `form` out at its own size.
  static QWidget& LaidOut(QWidget& form) {
    form.adjustSize();
    form.resize(form.sizeHint().expandedTo(form.minimumSize()));
    form.show();
    return form;
  }
  static QRect Place(const QWidget& widget, const QWidget& within) {
    return {widget.mapTo(&within, QPoint()), widget.size()};
  }
};

TEST_F(CallLayout, EveryCallButtonHasItsFixedSizeAndTheStyleSheetsName) {
  const Forms forms;
  const auto& [incoming, voice_call, outgoing, failed, talking] = forms;
  const struct {
    const QWidget& form;
    const char* caption_key;
    QSize size;
    const char* name;
  } kButtons[] = {
      {incoming, "meeting_decline", {48, 69}, "toolbutton_bk_001"},
      {incoming, "meeting_video_answer", {58, 69}, "toolbutton_bk_001"},
      {incoming, "meeting_audio_answer", {58, 51}, "toolbutton_bk_001"},
      {voice_call, "meeting_answer", {58, 69}, "toolbutton_bk_001"},
      {outgoing, "meeting_cancel", {48, 69}, "toolbutton_bk_001"},
      {failed, "meeting_voip_recall", {48, 69}, "toolbutton_bk_002"},
      {failed, "meeting_voip_close", {48, 69}, "toolbutton_bk_002"},
      {talking, "meeting_voip_voice", {36, 45}, "toolbutton_bk_001"},
      {talking, "meeting_voip_hangup", {48, 69}, "toolbutton_bk_001"},
      {talking, "meeting_voip_camera", {40, 45}, "toolbutton_bk_001"},
  };
  for (const auto& row : kButtons) {
    const QAbstractButton& button = Captioned(row.form, row.caption_key);
    EXPECT_EQ(button.size(), row.size) << row.caption_key;
    EXPECT_EQ(button.objectName(), row.name) << row.caption_key;
  }

  VoipMainMiniFormUI mini(nullptr);
  EXPECT_EQ(Captioned(mini, "meeting_voip_hangup").size(), QSize(24, 24));
  for (const QWidget* form : std::initializer_list<const QWidget*>{&talking, &mini}) {
    for (const QToolButton* corner : form->findChildren<QToolButton*>()) {
      if (corner->accessibleName().isEmpty()) {
        EXPECT_EQ(corner->size(), QSize(16, 16));
        EXPECT_EQ(corner->objectName(), "toolbutton_bk_001");
        EXPECT_FALSE(corner->icon().isNull());
      }
    }
  }
}

TEST_F(CallLayout, NoCaptionRunsOffItsButton) {
  Forms forms;
  for (QWidget* form : std::initializer_list<QWidget*>{&forms.incoming, &forms.voice_call, &forms.outgoing,
                                                       &forms.failed, &forms.talking}) {
    for (PXRedPointButton* button : form->findChildren<PXRedPointButton*>()) {
      // Widened, the button shows what would run past its edge.
      const int width = button->width();
      button->setFixedWidth(width + 20);
      button->setStyleSheet("background: black;");
      const QImage shown = button->grab().toImage();
      for (int column = width; column < shown.width(); ++column) {
        for (int row = 0; row < shown.height(); ++row) {
          EXPECT_LT(qGray(shown.pixel(column, row)), 64)
              << button->accessibleName().toStdString() << " at " << column << "," << row;
        }
      }
    }
  }
}

TEST_F(CallLayout, TheIncomingCallKeepsItsButtonsInPlaceForEitherKindOfCall) {
  KeepUiAlive();
  for (const bool video : {true, false}) {
    call_.isVideo = video;
    QWidget& window = ReceiveCall();
    EXPECT_EQ(window.size(), QSize(720, 460));
    EXPECT_NE(window.findChild<QFrame*>("frame_bk_1", Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_EQ(Place(Find(window, "label_002"), window).x(), 120);
    const QRect decline = Place(Captioned(window, "meeting_decline"), window);
    const QRect answer = Place(Captioned(window, video ? "meeting_video_answer" : "meeting_answer"), window);
    EXPECT_EQ(decline.x(), 170);
    EXPECT_EQ(answer.right(), 720 - 10 - 30 - 70 - 50 - 1);
    EXPECT_EQ(answer.y(), decline.y());
    const QPointer<QWidget> gone = &window;
    sdk().CloseCalleeDialog();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !gone; }));
  }
}

TEST_F(CallLayout, TheTalkingBarSpreadsItsButtonsBetweenWideMargins) {
  VoipMainFormUI form(nullptr);
  LaidOut(form);
  const QRect microphone = Place(Captioned(form, "meeting_voip_voice"), form);
  const QRect hang_up = Place(Captioned(form, "meeting_voip_hangup"), form);
  const QRect camera = Place(Captioned(form, "meeting_voip_camera"), form);
  EXPECT_EQ(microphone.x(), 10 + 80);
  EXPECT_EQ(camera.right(), 700 - 10 - 80 - 1);
  EXPECT_EQ(hang_up.x(), 90 + 36 + (520 - 36 - 48 - 40) / 2);
  // The two switches are level with the top of the hang-up disc.
  EXPECT_EQ(microphone.y(), hang_up.y());
  EXPECT_EQ(camera.y(), hang_up.y());
}

TEST_F(CallLayout, TheOutgoingCallsToastLiesOverItsContentNearTheTop) {
  QWidget& window = PlaceCall();
  auto& toast = *window.findChild<ToastUI*>();
  ASSERT_EQ(toast.parentWidget()->objectName(), "frame");
  EXPECT_EQ(toast.pos(), QPoint(330, 138));
  window.close();
  ASSERT_TRUE(ProcessEventsUntil([&] { return toast.isVisible(); }));
  // The toast places itself from then on.
  EXPECT_EQ(toast.y(), 40);
  // Only the cancel button stops the calling text.
  const auto& calling = Find<QLabel>(window, "label_002");
  const QString typed = calling.text();
  EXPECT_TRUE(ProcessEventsUntil([&] { return calling.text() != typed; }));
  EXPECT_FALSE(calling.text().isEmpty());
}

TEST_F(CallLayout, TheCallWindowsAreTitledAndTrackTheMouseToTheirBorders) {
  KeepUiAlive();
  const QPointer<QWidget> incoming = &ReceiveCall();
  EXPECT_EQ(incoming->windowTitle(), Text("meeting_voip_calling"));
  sdk().CloseCalleeDialog();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !incoming; }));

  // Gone with its call once that rings out, which a wait in vain outlasts.
  const QPointer<QMainWindow> outgoing = &dynamic_cast<QMainWindow&>(PlaceCall());
  EXPECT_EQ(outgoing->windowTitle(), Text("meeting_voip_calling"));
  EXPECT_TRUE(outgoing->centralWidget()->hasMouseTracking());
  // The pointer rests on the window once it is on the screen: the X server's own pointer events, late on a
  // busy machine, can undo a single move.
  const auto rests_at = [&](const QPoint& point, Qt::CursorShape shape) {
    const bool waited = ProcessEventsUntil([&] {
      if (!outgoing) return true;
      if (!outgoing->windowHandle()->isExposed()) return false;
      QTest::mouseMove(outgoing->windowHandle(), point);
      return outgoing->cursor().shape() == shape;
    });
    return waited && outgoing;
  };
  // The borders keep their cursors, though the window's size is fixed.
  ASSERT_TRUE(rests_at({4, 200}, Qt::SizeHorCursor));
  ASSERT_TRUE(rests_at({360, 200}, Qt::ArrowCursor));

  sdk().UpdateVoipCallerStatus("", "refuseCalling");
  EXPECT_EQ(Window(route::kVoipFailedDialog).windowTitle(), QString());
}

}  // namespace
}  // namespace client_mirel
