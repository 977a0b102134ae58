#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "Utils/worker_thread.h"
#include "conference_terms/conference_codes.h"
#include "conference_terms/conference_timings.h"

class OVFeedClient;
struct OVParticipant;

namespace client_mirel {
class Variant;
}

/// The conference service as its signalling channel sees it: the channel applies the server's
/// answers and notifications to it. Called on the service's thread.
class OVSignalChannelService {
 public:
  /// Gets the map {"client": OVFeedClient*, "event": OVClientStateEvent}.
  using StateCallback = std::function<void(std::shared_ptr<client_mirel::Variant>)>;

  /// Queues a task that is skipped when the meeting has been left by then.
  virtual void Post(WorkerThread::Task task) = 0;
  /// The service's thread, on which the channel's timers run.
  virtual WorkerThread& Worker() = 0;
  virtual const OVConferenceTimings& Timings() const = 0;
  virtual uint64_t AppointmentId() const = 0;
  virtual bool IsLeaving() const = 0;

  // The answers to the join's requests.
  virtual void HandleRegisterConfigInfo(const nlohmann::json& reply) = 0;
  virtual void HandleMeetingInfo(const nlohmann::json& reply) = 0;
  /// The member list has arrived.
  virtual void HandleEnterMeeting() = 0;
  virtual void HangUpWithReason(OVConferenceLeaveCode code) = 0;
  /// True once each, if the host asked to enter with the microphone or the camera off.
  virtual bool TakeAudioMuteOnEntry() = 0;
  virtual bool TakeVideoMuteOnEntry() = 0;

  // The clients.
  virtual OVFeedClient* OwnClient() const = 0;
  virtual OVFeedClient* GetClientWithUUID(const std::string& key) const = 0;
  virtual bool IsClientExist(const std::string& key) const = 0;
  virtual void AddParticipant(const OVParticipant& participant) = 0;
  virtual void RemoveClient(OVFeedClient* client) = 0;
  virtual void CloseClient(OVFeedClient* client) = 0;
  virtual void ResetFloorChangeToDefault() = 0;
  virtual void UpdateRenderViewContent(OVFeedClient* client) = 0;
  virtual OVFeedClient* DisplayClientAutomatically() = 0;

 protected:
  ~OVSignalChannelService() = default;
};
