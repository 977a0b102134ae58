#pragma once

#include <QString>
#include <QTime>
#include <functional>
#include <string>

#include "base_view/utility/singleton.h"
#include "meeting_application/screen_router.h"

namespace OVUISDK {
class OVUISDKMeetingCallBack;
}

namespace client_mirel {

/// The one application object of the UI: its look, its texts, its screens and its end.
/// GUI thread only.
class MeetingApplication : public ScreenRouter, public utility::Singleton<MeetingApplication> {
 public:
  /// Needs the `QApplication`. `callback` may be null and is not owned.
  void initInstance(OVUISDK::OVUISDKMeetingCallBack* callback, const std::string& string_table_path);

  /// A key without a text is answered with the key.
  std::string getLocalizedString(const std::string& key) const;
  std::string getLocalizedWString(const std::string& key) const { return getLocalizedString(key); }
  QString getLocalizedQString(const std::string& key) const;

  /// How long a call or an invitation rings.
  static int getCallTimeoutMilliseconds();

  /// Invalid until the user applies to speak, and again once that was refused.
  QTime getLastTalkApplyTime() const { return last_talk_apply_time_; }
  void setLastTalkApplyTime(QTime time) { last_talk_apply_time_ = time; }
  /// Whether the 30 seconds that must lie between two applications have passed.
  bool canApplyForTalk(QTime now = QTime::currentTime()) const;

  /// The close rule: removes the screen of that route, or quits when no other screen is open.
  /// A screen calls it once, from a queued call, since it is disposed before this returns.
  void closeScreen(const std::string& route_name);

  /// Tells the host, destroys the managers, disposes every screen and ends the event loop.
  void quit();

  /// How quit() destroys the managers, which are built on this class; whoever makes them sets it.
  void setManagerTeardown(std::function<void()> teardown) { manager_teardown_ = std::move(teardown); }

 private:
  OVUISDK::OVUISDKMeetingCallBack* callback_ = nullptr;
  std::function<void()> manager_teardown_;
  QTime last_talk_apply_time_;
};

}  // namespace client_mirel
