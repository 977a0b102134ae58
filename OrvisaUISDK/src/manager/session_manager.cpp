/*
 * Creates, configures, activates and deletes the conference service of one room, and carries its
 * notices to the GUI thread. The calls belong in that order, with the service's Join between
 * configuring and activating. Each creation or deletion raises a service number; a notice carries
 * the number its relay was made under and is dropped if that is no longer current.
 */
#include "manager/session_manager.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "ConferenceManager/conference_service.h"
#include "MeetingHttp/rlx_logger.h"
#include "MessageNotification/message_node.h"
#include "OrvisaUISDK/global_data.h"
#include "Utils/SysInfo/system_info.h"
#include "Utils/sdk_constants.h"
#include "meeting_application/meeting_application.h"
#include "rtcsdk/logger.h"

namespace client_mirel {

SessionManager::SessionManager() = default;

SessionManager::~SessionManager() { deleteService(); }

OVFeedClient* SessionManager::getPublisher() const {
  return conference_service_ ? conference_service_->OwnClient() : nullptr;
}

std::string SessionManager::getLocalizedString(const std::string& key) {
  return MeetingApplication::Instance().getLocalizedString(key);
}

bool SessionManager::refusedBy(int open_screen, const std::string& text) {
  if (open_screen == kNoOpenScreen) return false;
  tellHost(&HostCallback::OnSessionConflict, text, open_screen);
  return true;
}

// The folder is kept because a service made later gets it in configureService.
void SessionManager::setLogPath(const std::string& folder) {
  log_path_ = folder;
  OVRTCMediaSdk::OVRTCLogger::getInstance()->SetLogPath(folder.c_str());
}

void SessionManager::createService() {
  conference_service_ = std::make_unique<OVConferenceService>(meeting_callback_);
  ++service_number_;
}

void SessionManager::configureService() {
  conference_service_->UpdateConfigInfo(meeting_config_);
  conference_service_->setLogPath(log_path_);
  conference_service_->EnableBgm(false);
}

void SessionManager::activateService() {
  conference_service_->UpdateMediaOpenStatus(meeting_config_);
  conference_service_->ActiveConference();
}

// The number rises first, so that notices already on their way are dropped. Moving the pointer out
// makes conferenceService() null while Leave runs, so a nested call finds nothing to leave twice.
void SessionManager::deleteService() {
  ++service_number_;
  if (const std::unique_ptr<OVConferenceService> service = std::move(conference_service_)) {
    service->Leave();
  }
}

// Reads the number when called, so relays have to be made after createService. A poster made under
// number 1 falls silent once deletion makes it 2, and the next service, number 3, does not wake
// it. The manager must be owned by a shared_ptr, or weak_self is empty and no notice runs.
std::function<void(SessionManager::Closure)> SessionManager::servicePoster(Delivery delivery) {
  return [weak_self = weak_from_this(), number = service_number_, gui_thread = host_thread_id_,
          delivery](Closure notice) {
    Closure guarded = [weak_self, number, notice = std::move(notice)] {
      // Held during the notice, so the manager outlives it.
      const std::shared_ptr<SessionManager> self = weak_self.lock();
      if (self && self->service_number_ == number) notice();
    };
    if (delivery == Delivery::kQueued && std::this_thread::get_id() == gui_thread) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(guarded), Qt::QueuedConnection);
    } else {
      PerformClosureOnThread(gui_thread, guarded);
    }
  };
}

void SessionManager::changeVideoInput(void* device) {
  if (conference_service_) conference_service_->ChangeVideoInput(device);
}

void SessionManager::stopOwnMedia() {
  if (!conference_service_) return;
  conference_service_->StopMedia();
  if (OVFeedClient* own = getPublisher()) own->muteVideo(true, true);
}

// Call only while a service exists.
void SessionManager::requestHangUpAll() {
  conference_service_->RequestApi(OVSDKApiChannelTopicContronl, "hangupall",
                                  {{"appointmentId", conference_service_->AppointmentId()},
                                   {"userId", conference_service_->UserId()},
                                   {"type", "1"}});
}

// A null log_line writes no log line, and a null cause is left out of the record.
void SessionManager::recordLeaveReason(const LeaveReason& reason) {
  if (reason.log_line) LOG(INFO) << reason.log_line;
  nlohmann::json record = {{"value", "leaveRoom"}};
  if (reason.cause) record["cause"] = reason.cause;
  monitor::Action(record);
}

void SessionManager::recordAction(const char* value) { monitor::Action({{"value", value}}); }

void SessionManager::reportButton(const char* button) { OVMessageNode::getInstance()->ActionLog(button); }

void SessionManager::chooseRenderMode() { GlobalData::RENDERMODE = DetectGPU() ? 0 : 1; }

}  // namespace client_mirel
