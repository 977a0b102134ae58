#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvisaUISDK/meeting_main_window.h"
#include "support/local_meeting.h"
#include "support/recording_host.h"
#include "support/ui.h"
#include "testing/paths.h"

namespace test_support {

/// The SDK with its real screens and the stand-in host's strings, driven through the facade.
/// The test's own thread is the UI thread, so wait with `ProcessEventsUntil`.
///
/// The helpers that wait throw when the wait is in vain, which fails the test.
class SdkFixture : public testing::Test {
 protected:
  /// `language` is "en" or "zh"; by default the value of SARVANE_TEST_LANGUAGE, or English.
  explicit SdkFixture(const std::string& language = {});
  ~SdkFixture() override;

  OVUISDK::OVUISDKMeetingMainWindow& sdk();
  /// Ends the UI, if it is still running.
  static void Quit();
  /// Ends the UI and the facade and opens them anew, as a host does that makes the SDK again.
  void ReopenUi();

  /// Waits for the visible top-level widget of that object name.
  static QWidget& Window(const QString& name);
  static bool IsOpen(const QString& window_name);
  /// Waits until such a widget is visible inside `root`.
  template <class Widget = QWidget>
  static Widget& Find(const QWidget& root, const QString& name) {
    return dynamic_cast<Widget&>(FindWidget(root, name));
  }
  /// Waits until the button is visible and enabled, and clicks it with the mouse.
  static void Click(const QWidget& root, const QString& name);
  /// Whether a visible label inside `root` holds the text.
  static bool Shows(const QWidget& root, const QString& text);
  static QString Text(const char* key);

  void WaitFor(const std::string& call_prefix);
  /// `SaveScreenshot` as "<name>_<language>".
  void Screenshot(QWidget& widget, const QString& name) const;

  TempDir folder_;
  RecordingHost host_;

 private:
  static QWidget& FindWidget(const QWidget& root, const QString& name);
  void OpenUi();

  const std::string language_;
  ScopedEnv home_{"HOME", folder_.path().value()};
  /// Shared, or GStreamer would scan all its plug-ins again for each test.
  ScopedEnv cache_{"XDG_CACHE_HOME", TestBinPath("cache")};
};

/// A meeting on the local servers, seen through the real meeting window.
///
/// The user is "me", and the meeting's host unless `config_.host_user_id` is changed. The member
/// "x" has the user id "user-x". The host application answers every request for the member list
/// with `members_`.
class MeetingWindowFixture : public SdkFixture {
 protected:
  explicit MeetingWindowFixture(const std::string& language = {},
                                const std::vector<std::string>& server_options = {});
  ~MeetingWindowFixture() override;

  /// Joins with `gui_` and `config_`; returns once the window is shown and the user is online.
  QWidget& OpenWindow();
  static QWidget& window() { return Window("MainMeetingViewUI"); }

  /// Only in the host's list, for example as "calling".
  OVUISDK::OVUISDKMeetingMember& ListMember(const std::string& member, const std::string& name,
                                            const std::string& status = "online");
  /// Present, but without media. Like `AddGuest`, it works before and after `OpenWindow`.
  void AddSilentMember(const std::string& member, const std::string& name);
  /// Present with camera and microphone, in a process of its own.
  MeetingGuest& AddGuest(const std::string& member, const std::string& name,
                         const std::string& devices = LocalMeeting::kGuestDevices);
  void SendMembers();
  /// A setting that another member's host application has relayed.
  void Receive(const std::string& key, const std::string& value, const std::string& user_id = "");

  LocalMeeting meeting_;
  OVUISDK::OVUISDKGuiConfig gui_;
  OVUISDK::OVUISDKMeetingConfig config_;
  std::vector<OVUISDK::OVUISDKMeetingMember> members_;

 private:
  void CreateRoom();

  std::vector<std::unique_ptr<MeetingGuest>> guests_;
};

}  // namespace test_support
