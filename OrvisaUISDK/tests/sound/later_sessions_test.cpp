/*
 * Runs three meeting sessions one after another in one process, each initialised on a new thread,
 * and checks that the ring tone and Qt's pixmap cache work in each of them. The test thread drives
 * the SDK and looks into Qt through ui_session::Run, whose lambdas write to the caller's locals
 * and so must have finished when Run returns. A Qt message handler collects thread warnings across
 * all the sessions, and they are judged once at the end.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QMediaPlayer>
#include <QPixmapCache>
#include <QWidget>
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "OrvisaUISDK/meeting_main_window.h"
#include "meeting_application/ui_session.h"
#include "sound/sound_fixture.h"
#include "support/recording_host.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace OVUISDK {
namespace {

using test_support::WaitUntil;
using testing::HasSubstr;
using testing::IsEmpty;
namespace ui_session = client_mirel::ui_session;

/// Qt's warnings that say an object was left behind by a thread that has ended.
class ThreadWarnings {
 public:
  // Qt takes a plain function as its handler, so what it records has to be static. While it is
  // installed, messages are not passed on to the previous handler.
  ThreadWarnings() : previous_(qInstallMessageHandler(&Record)) {}
  ~ThreadWarnings() { qInstallMessageHandler(previous_); }

  static std::vector<std::string> Seen() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  static void Record(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text) {
    // Keeps "Cannot create children for a parent that is in a different thread", for example, but
    // drops "QApplication was not created in the main() thread", which is expected here as each
    // session has its own GUI thread.
    if (!text.contains("thread", Qt::CaseInsensitive) || text.contains("main() thread")) return;
    const std::lock_guard lock(mutex_);
    seen_.push_back(text.toStdString());
  }

  inline static std::mutex mutex_;
  inline static std::vector<std::string> seen_;
  const QtMessageHandler previous_;
};

/// How far the ring tone of the open call screen has played; 0 when none plays.
qint64 RingPosition() {
  qint64 position = 0;
  ui_session::Run([&position] {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      for (const QMediaPlayer* player : window->findChildren<QMediaPlayer*>()) {
        // The furthest player counts, so a player that exists but has not advanced still gives 0.
        position = std::max(position, player->position());
      }
    }
  });
  return position;
}

bool PixmapCacheKeeps() {
  bool kept = false;
  ui_session::Run([&kept] {
    QPixmap pixmap(4, 4);
    // Filled so that the pixmap has defined content; only its size is compared after the lookup.
    pixmap.fill(Qt::red);
    QPixmapCache::insert("probe", pixmap);
    QPixmap found;
    kept = QPixmapCache::find("probe", &found) && found.size() == pixmap.size();
  });
  return kept;
}

// The ring tone needs a speaker to play into.
class LaterSessionsOwnApp : protected OwnSoundServer, public testing::Test {
 protected:
  LaterSessionsOwnApp() { sound.LoadSpeaker("speaker"); }
  ~LaterSessionsOwnApp() override { OVUISDKMeetingMainWindow::Destroy(); }

  test_support::TempDir folder_;
  test_support::RecordingHost host_;
  test_support::ScopedEnv home_{"HOME", folder_.path().value()};
  test_support::ScopedEnv cache_{"XDG_CACHE_HOME", test_support::TestBinPath("cache")};
};

TEST_F(LaterSessionsOwnApp, EachOnANewThreadRingsAndCachesWithoutLeftovers) {
  const ThreadWarnings warnings;
  for (int session = 1; session <= 3; ++session) {
    // Without this, the success heard in the previous session could end the wait below before this
    // session is ready.
    host_.Forget();
    OVUISDKMeetingMainWindow* const sdk = OVUISDKMeetingMainWindow::MeetingInstance(&host_);
    std::thread gui(
        [this, sdk] { sdk->InitMeeting(folder_.Path("missing.json").value(), folder_.path().value()); });
    ASSERT_TRUE(WaitUntil([this] { return host_.Heard("OnInitMeetingSuccess"); }));

    OVUISDKVoipDlgParam call;
    call.type = 1;
    call.peer_id = "peer";
    call.peer_name = "Priya Raman";
    call.meeting_code = "code";
    call.isVideo = true;
    sdk->ShowVoipCallingDialog(call);
    EXPECT_TRUE(WaitUntil([] { return RingPosition() > 0; })) << "session " << session;
    EXPECT_TRUE(PixmapCacheKeeps()) << "session " << session;

    // Destroy comes before the join, as the session has to end for its thread to finish. The
    // host's calls are read after the join, when that thread can add no more.
    OVUISDKMeetingMainWindow::Destroy();
    gui.join();
    // Exactly these two calls, in this order: a repeated or missing one fails.
    EXPECT_THAT(host_.Calls("OnUI"), testing::ElementsAre("OnUIQuit", "OnUIClosed"));
  }
  EXPECT_THAT(warnings.Seen(), IsEmpty());
  // A setting of the host's that Qt keeps beyond the application object.
  EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

}  // namespace
}  // namespace OVUISDK
