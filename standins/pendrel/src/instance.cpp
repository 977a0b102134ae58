#include "instance.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>

namespace pendrel {
namespace {

std::atomic<bool> process_exiting = false;
std::atomic<uint32_t> last_detect_id = 0;

}  // namespace

std::shared_ptr<Instance> Instance::Open(const char* folder) {
  auto instance = std::make_shared<Instance>(folder);
  if (!instance->files_.is_open()) return nullptr;
  try {
    instance->thread_ = std::thread([instance] { instance->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return instance;
}

void Instance::NoteProcessExit() { process_exiting = true; }

void Instance::Close() {
  Lock lock(mutex_);
  closed_ = true;
  files_.Close();
  if (std::this_thread::get_id() == delivery_thread_) {
    DrainAll(lock);
    thread_.detach();
    return;
  }
  lock.unlock();
  work_.notify_one();
  thread_.join();
}

void Instance::SetLevel(PendrelLevel level) {
  const Lock lock(mutex_);
  level_ = level;
}

void Instance::SetParams(std::string params) {
  const Lock lock(mutex_);
  params_ = std::move(params);
}

void Instance::Log(const Record& record) {
  const Lock lock(mutex_);
  if (closed_ || record.level < level_) return;
  const std::string line = FormatLine(record, params_);
  files_.Append(line);
  for (auto& [id, detection] : detections_) {
    if (detection.Matches(record) && detection.Push(line)) work_.notify_one();
  }
}

void Instance::Flush() {
  Lock lock(mutex_);
  for (auto& [id, detection] : detections_) detection.Hurry();
  work_.notify_one();
  // Through a copy of the descriptor, so that logging goes on while the disk works.
  const base::ScopedFd file(::fcntl(files_.descriptor(), F_DUPFD_CLOEXEC, 0));
  lock.unlock();
  if (file.is_valid()) ::fdatasync(file.get());
}

std::vector<base::FilePath> Instance::ListFiles() {
  const Lock lock(mutex_);
  return files_.List();
}

uint32_t Instance::StartDetection(Receiver receiver) {
  const Lock lock(mutex_);
  if (closed_) return kPendrelNoDetection;
  return detections_.emplace(++last_detect_id, receiver).first->first;
}

void Instance::FinishDetection(uint32_t id) {
  Lock lock(mutex_);
  const auto found = detections_.find(id);
  if (found == detections_.end()) return;
  found->second.Finish();
  if (std::this_thread::get_id() == delivery_thread_) return Drain(id, lock);
  work_.notify_one();
  detection_ended_.wait(lock, [&] { return detections_.count(id) == 0; });
}

void Instance::ChangeFilters(uint32_t id, void (Detection::*change)(const PendrelDetectingFilter&),
                             const PendrelDetectingFilter& filter) {
  const Lock lock(mutex_);
  if (const auto found = detections_.find(id); found != detections_.end()) (found->second.*change)(filter);
}

void Instance::Run() {
  const auto urgency = [](const Detection& d) { return d.finished() ? Clock::time_point::min() : d.Due(); };
  Lock lock(mutex_);
  delivery_thread_ = std::this_thread::get_id();
  while (!closed_) {
    const auto next = std::min_element(detections_.begin(), detections_.end(), [&](auto& a, auto& b) {
      return urgency(a.second) < urgency(b.second);
    });
    if (next != detections_.end() && next->second.finished()) {
      Drain(next->first, lock);
    } else if (next == detections_.end() || next->second.empty()) {
      work_.wait(lock);
    } else if (const Clock::time_point due = next->second.Due(); due > Clock::now()) {
      work_.wait_until(lock, due);
    } else {
      DeliverBatch(next->second, lock);
    }
  }
  DrainAll(lock);
}

void Instance::DeliverBatch(Detection& detection, Lock& lock) {
  const Receiver receiver = detection.receiver();
  const std::string batch = detection.TakeBatch();
  PendrelSubmitInfo info{};
  info.user_data = receiver.user_data;
  info.kind = receiver.storage;
  info.text = batch.data();
  info.length = static_cast<uint32_t>(batch.size());
  lock.unlock();
  if (!process_exiting) receiver.callback(&info);
  lock.lock();
}

void Instance::Drain(uint32_t id, Lock& lock) {
  for (auto found = detections_.find(id); found != detections_.end(); found = detections_.find(id)) {
    if (found->second.empty()) {
      detections_.erase(found);
      detection_ended_.notify_all();
    } else {
      DeliverBatch(found->second, lock);
    }
  }
}

void Instance::DrainAll(Lock& lock) {
  while (!detections_.empty()) Drain(detections_.begin()->first, lock);
}

}  // namespace pendrel
