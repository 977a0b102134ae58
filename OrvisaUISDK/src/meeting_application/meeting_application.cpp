#include "meeting_application/meeting_application.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <limits>

#include "OrvisaUISDK/meeting_callback.h"
#include "base_view/style_sheets.h"
#include "base_view/utility/i18n/i18n_manager.h"
#include "meeting_application/screen_table.h"
#include "meeting_application/ui_session.h"

namespace client_mirel {
namespace {

constexpr int kMsPerSecond = 1000;
constexpr qlonglong kDefaultCallTimeoutSeconds = 60;
constexpr qlonglong kMinCallTimeoutSeconds = 5;
constexpr qlonglong kMaxCallTimeoutSeconds = std::numeric_limits<int>::max() / kMsPerSecond;
constexpr int kTalkApplyPauseMs = 30000;
constexpr int kMsPerDay = 86'400'000;

void initFonts() {
  QFont font;
  font.setFamily("Microsoft YaHei");
  QApplication::setFont(font);
}

void initQssStyle() { qApp->setStyleSheet(ApplicationStyleSheet()); }

void initI18N(const std::string& string_table_path) { I18NManager::Instance().Initialize(string_table_path); }

}  // namespace

void MeetingApplication::initInstance(OVUISDK::OVUISDKMeetingCallBack* callback,
                                      const std::string& string_table_path) {
  initFonts();
  initQssStyle();
  initRouter();
  initI18N(string_table_path);
  callback_ = callback;
  last_talk_apply_time_ = QTime();
}

std::string MeetingApplication::getLocalizedString(const std::string& key) const {
  return I18NManager::Instance().GetLocalizedString(key);
}

QString MeetingApplication::getLocalizedQString(const std::string& key) const {
  return QString::fromStdString(getLocalizedString(key));
}

int MeetingApplication::getCallTimeoutMilliseconds() {
  qlonglong seconds = qEnvironmentVariable("SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS").toLongLong();
  if (seconds < kMinCallTimeoutSeconds) seconds = kDefaultCallTimeoutSeconds;
  return static_cast<int>(std::min(seconds, kMaxCallTimeoutSeconds)) * kMsPerSecond;
}

bool MeetingApplication::canApplyForTalk(QTime now) const {
  if (!last_talk_apply_time_.isValid()) return true;
  // These are times of day: a negative difference means that midnight has passed.
  const int elapsed_ms = last_talk_apply_time_.msecsTo(now);
  return (elapsed_ms < 0 ? elapsed_ms + kMsPerDay : elapsed_ms) >= kTalkApplyPauseMs;
}

void MeetingApplication::closeScreen(const std::string& route_name) {
  if (checkCloseOtherViewExist(route_name)) {
    removeScreen(route_name);
  } else {
    quit();
  }
}

void MeetingApplication::quit() {
  ui_session::Close();
  if (callback_) callback_->OnUIQuit();
  if (manager_teardown_) manager_teardown_();
  disposeAllScreens();
  if (callback_) callback_->OnUIClosed();
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace client_mirel
