#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "detection.h"
#include "log_files.h"

namespace pendrel {

/// One open log. Callbacks run on its own thread only, which holds a share of the instance until Close().
class Instance {
 public:
  /// Null when the folder cannot be written.
  static std::shared_ptr<Instance> Open(const char* folder);
  /// From now on no instance starts a callback: what they use is being destroyed.
  static void NoteProcessExit();

  explicit Instance(const char* folder) : files_(folder) {}

  /// Call it once.
  void Close();

  void SetLevel(PendrelLevel level);
  void SetParams(std::string params);
  void Log(const Record& record);
  void Flush();
  std::vector<base::FilePath> ListFiles();

  uint32_t StartDetection(Receiver receiver);
  void FinishDetection(uint32_t id);
  void ChangeFilters(uint32_t id, void (Detection::*change)(const PendrelDetectingFilter&),
                     const PendrelDetectingFilter& filter);

 private:
  using Lock = std::unique_lock<std::mutex>;

  void Run();
  /// Releases the lock meanwhile, so the detection may be gone afterwards.
  void DeliverBatch(Detection& detection, Lock& lock);
  /// On the delivery thread: hands over all that a finished detection holds, and forgets it.
  void Drain(uint32_t id, Lock& lock);
  void DrainAll(Lock& lock);

  /// Guards all below but `thread_`.
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable detection_ended_;
  LogFiles files_;
  PendrelLevel level_ = kPendrelDebug;
  std::string params_ = "{}";
  std::map<uint32_t, Detection> detections_;
  bool closed_ = false;
  std::thread::id delivery_thread_;
  std::thread thread_;
};

}  // namespace pendrel
