#pragma once

#include <vector>

#include "Utils/worker_thread.h"
#include "conference_terms/conference_timings.h"

class OVFeedClient;

namespace OVRTCMediaSdk {
class OVRTCMediaConnection;
}

/// The meeting whose media the statistics reporter watches. Called on the meeting's thread.
class OVMediaStatsSource {
 public:
  /// Null while there is none.
  virtual OVRTCMediaSdk::OVRTCMediaConnection* MediaConnection() const = 0;
  /// Queues an event of the present media connection; it is skipped once the connection has been replaced.
  virtual void PostMediaEvent(WorkerThread::Task task) = 0;
  /// The meeting's thread, on which the reporter's timer runs.
  virtual WorkerThread& Worker() = 0;
  virtual const OVConferenceTimings& Timings() const = 0;

  virtual OVFeedClient* OwnClient() const = 0;
  virtual OVFeedClient* MainViewClient() const = 0;
  virtual std::vector<OVFeedClient*> Clients() const = 0;
  virtual bool IsMicrophoneRunning() const = 0;

 protected:
  ~OVMediaStatsSource() = default;
};
