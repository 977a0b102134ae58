#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "OrvisaUISDK/meeting_callback.h"
#include "base_view/guard_closure_performer.h"
#include "manager/leave_reason.h"

class OVConferenceService;
class OVFeedClient;

namespace client_mirel {

/// The first argument of the host callbacks that serve both meetings and calls.
enum SessionKind : int { kCallSession = 0, kMeetingSession = 1 };
enum MediaKind : int { kVideoMedia = 1, kAudioMedia = 3 };

/// What the meeting manager and the call manager share: the host's callback and configuration, and
/// the conference service of the current room. GUI thread only, but for what `relay` returns.
class SessionManager : public SupportWeakCallback, public std::enable_shared_from_this<SessionManager> {
 public:
  SessionManager();
  ~SessionManager() override;

  /// Null while there is no room.
  OVConferenceService* conferenceService() const { return conference_service_.get(); }
  /// The user's own participant; null until the meeting information has arrived.
  OVFeedClient* getPublisher() const;

  static std::string getLocalizedString(const std::string& key);

 protected:
  using HostCallback = OVUISDK::OVUISDKMeetingCallBack;

  /// `kQueued` is for a notice that may delete the service: the service can raise it on the GUI
  /// thread, and must have returned by the time it runs.
  enum class Delivery { kAtOnceOnGuiThread, kQueued };

  /// The host may call the facade from inside its callback, so the service can be gone afterwards.
  template <class Slot, class... Args>
  void tellHost(Slot slot, Args&&... args) const {
    if (meeting_callback_) (meeting_callback_->*slot)(std::forward<Args>(args)...);
  }

  /// A callback for the current service that may be called on any thread. It runs `target` on the
  /// GUI thread, unless by then that service has been deleted or replaced.
  template <class Manager, class... Args>
  auto relay(void (Manager::*target)(Args...), Delivery delivery = Delivery::kAtOnceOnGuiThread) {
    return [post = servicePoster(delivery), manager = static_cast<Manager*>(this), target](auto... args) {
      post([manager, target, args...] { (manager->*target)(static_cast<Args>(args)...); });
    };
  }

  /// Whether that `OpenScreenKind` stands in the way; if so, the host is told.
  bool refusedBy(int open_screen, const std::string& text = "");

  /// Configures the room that a dialog's record names. False, and no change, when a text is missing.
  template <class DialogParam>
  bool takeRoomIdentity(const DialogParam& param) {
    if (param.meeting_uuid.empty() || param.client_appid.empty() || param.meeting_token.empty() ||
        param.member_uuid.empty() || param.meeting_domain.empty()) {
      return false;
    }
    meeting_config_.meeting_uuid = param.meeting_uuid;
    meeting_config_.client_appid = param.client_appid;
    meeting_config_.meeting_token = param.meeting_token;
    meeting_config_.member_uuid = param.member_uuid;
    meeting_config_.meeting_domain = param.meeting_domain;
    return true;
  }

  void setLogPath(const std::string& folder);

  void createService();
  /// Hands the configuration to the service, ahead of its `Join`.
  void configureService();
  /// Lets a joined service enter the room, with the start state of microphone and camera.
  void activateService();
  /// Leaves the room if that has not happened yet. Every participant of the service is freed.
  void deleteService();

  void changeVideoInput(void* device);
  /// Stops the user's microphone and camera without leaving.
  void stopOwnMedia();
  /// Asks the server to end the room for everyone.
  void requestHangUpAll();
  /// Writes the log line and the monitoring record of a leave code.
  static void recordLeaveReason(const LeaveReason& reason);
  /// Commits the monitoring record {"value": value}.
  static void recordAction(const char* value);
  /// Tells the companion app that the user pressed a button.
  static void reportButton(const char* button);
  /// Must run before the first video widget of a session is made.
  static void chooseRenderMode();

  OVUISDK::OVUISDKGuiConfig gui_config_;
  OVUISDK::OVUISDKMeetingConfig meeting_config_;
  HostCallback* meeting_callback_ = nullptr;
  std::unique_ptr<OVConferenceService> conference_service_;

 private:
  using Closure = std::function<void()>;
  std::function<void(Closure)> servicePoster(Delivery delivery);

  /// The GUI thread, which makes the manager; every notice of the service runs there.
  const std::thread::id host_thread_id_ = std::this_thread::get_id();
  std::string log_path_;
  /// Changes whenever a service comes or goes.
  unsigned service_number_ = 0;
};

}  // namespace client_mirel
