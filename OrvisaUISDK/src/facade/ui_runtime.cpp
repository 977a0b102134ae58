#include "facade/ui_runtime.h"

#include <glog/logging.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "MeetingHttp/meeting_http.h"
#include "OrvisaUISDK/meeting_main_window.h"
#include "base_view/common/control/tone_player.h"
#include "base_view/fonts.h"
#include "base_view/guard_closure_performer.h"
#include "base_view/variant_metatype.h"
#include "facade/qt_leftovers.h"
#include "manager/main_meeting_manager.h"
#include "manager/main_voip_manager.h"
#include "manager/managers.h"
#include "meeting_application/meeting_application.h"
#include "meeting_application/ui_session.h"

namespace OVUISDK {

QApplication* pApp = nullptr;

namespace {

using client_mirel::MainMeetingManager;
using client_mirel::MainVoipManager;
using client_mirel::MeetingApplication;

std::atomic<bool> g_running{false};
// Qt keeps the setting beyond the application object, so the host's own is put back at the end.
bool g_host_quits_on_last_window = true;

// The application moves the working directory to the executable's folder, so a relative path that names
// something in the host's working directory is made absolute first; any other one still names what lies
// beside the executable, as hosts started from that folder rely on.
std::string AsTheHostSeesIt(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (path.empty() || fs::path(path).is_absolute() || !fs::exists(path, error)) return path;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void CreateApplication() {
  // The application object keeps referring to these.
  static int argc = 1;
  static char program[] = "meeting";
  static char* argv[] = {program, nullptr};
  QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
  pApp = new QApplication(argc, argv);
  // One window often closes before the next is shown, so only `quit` ends the loop.
  g_host_quits_on_last_window = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "7777");
  qRegisterMetaType<client_mirel::VariantPtr>("VariantPtr");
}

void CreateManagers(OVUISDKMeetingCallBack* callback, const std::string& string_table_path,
                    const std::string& log_folder) {
  MainMeetingManager* meeting = MainMeetingManager::getInstance();
  meeting->setOrvisaCallBack(callback);
  meeting->setOrvisaLogPath(log_folder);
  meeting->SetMeetingLanguage(string_table_path);
  MainVoipManager* call = MainVoipManager::getInstance();
  call->setZarvVoipLogPath(log_folder);
  call->setZarvVoipCallBack(callback);
}

// Cannot wait for `Destroy`: Qt deletes a thread's event dispatcher when the thread ends, and the
// application's destructor needs it.
void DestroyApplication() {
  // What is still queued belongs to this session, and may make a manager again.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  client_mirel::DestroyManagers();
  // The quit's last monitoring records are still on their way, and only this thread's loop carries them.
  MeetingHttp::FinishRetired();
  client_mirel::CleanupAllQObjects();
  delete std::exchange(pApp, nullptr);
  QApplication::setQuitOnLastWindowClosed(g_host_quits_on_last_window);
  qt_leftovers::Release();
  ClearFontCache();
  // The host lives on, and should not hold a meeting's memory until the next one.
  ::malloc_trim(0);
}

}  // namespace

void OpenUi(OVUISDKMeetingCallBack* callback, const std::string& string_table_path,
            const std::string& log_folder) {
  client_mirel::TonePlayer::SkipVideoSinkSearch();
  MeetingApplication::Instance().initInstance(callback, string_table_path);
  MeetingApplication::Instance().setManagerTeardown(&client_mirel::DestroyManagers);
  CreateManagers(callback, string_table_path, log_folder);
  InitFonts();
  client_mirel::ui_session::Open();
}

void RunUi(OVUISDKMeetingCallBack* callback, const std::string& string_table_path,
           const std::string& log_folder) {
  if (g_running.exchange(true)) {
    LOG(WARNING) << "InitMeeting ignored: the UI is running";
    return;
  }
  const std::string string_table = AsTheHostSeesIt(string_table_path);
  const std::string logs = AsTheHostSeesIt(log_folder);
  CreateApplication();
  client_mirel::TonePlayer::SkipVideoSinkSearch();
  qt_leftovers::Adopt();
  OpenUi(callback, string_table, logs);
  std::thread init_done([callback] {
    if (callback) callback->OnInitMeetingSuccess();
  });
  QApplication::exec();

  // Someone other than the SDK ended the loop.
  if (client_mirel::ui_session::IsOpen()) MeetingApplication::Instance().quit();
  init_done.join();
  DestroyApplication();
  g_running = false;
}

void EndUi() {
  client_mirel::ui_session::PostLater("Destroy", [] { MeetingApplication::Instance().quit(); });
}

}  // namespace OVUISDK
