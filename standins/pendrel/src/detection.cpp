#include "detection.h"

#include <algorithm>

namespace pendrel {
namespace {

constexpr size_t kBatchBytes = 64 << 10;
constexpr size_t kQueueBytes = 4 << 20;
// Half of the promised second, which leaves a busy machine the other half.
constexpr std::chrono::milliseconds kBatchDelay(500);

}  // namespace

void Detection::AddFilter(const PendrelDetectingFilter& filter) {
  if (Find(filter) != filters_.end()) return;
  filters_.push_back(
      {std::string(TextOf(filter.module)), std::string(TextOf(filter.category)), filter.level});
}

void Detection::RemoveFilter(const PendrelDetectingFilter& filter) {
  if (const auto found = Find(filter); found != filters_.end()) filters_.erase(found);
}

bool Detection::Matches(const Record& record) const {
  return !finished_ && std::any_of(filters_.begin(), filters_.end(), [&](const Filter& filter) {
    return filter.category == record.category && record.level >= filter.level &&
           (filter.module == "*" || filter.module == record.module);
  });
}

bool Detection::Push(const std::string& line) {
  const Clock::time_point due_before = Due();
  lines_.push_back({line, Clock::now()});
  bytes_ += line.size();
  while (bytes_ > kQueueBytes && lines_.size() > 1) DropOldest();
  return Due() < due_before;
}

std::string Detection::TakeBatch() {
  std::string batch;
  while (!lines_.empty() && batch.size() < kBatchBytes) {
    batch += lines_.front().text;
    DropOldest();
  }
  if (lines_.empty()) hurried_ = false;
  return batch;
}

Clock::time_point Detection::Due() const {
  if (lines_.empty()) return Clock::time_point::max();
  const Clock::time_point oldest = lines_.front().queued;
  return hurried_ || finished_ || bytes_ >= kBatchBytes ? oldest : oldest + kBatchDelay;
}

std::vector<Detection::Filter>::iterator Detection::Find(const PendrelDetectingFilter& wanted) {
  return std::find_if(filters_.begin(), filters_.end(), [&](const Filter& filter) {
    return filter.module == TextOf(wanted.module) && filter.category == TextOf(wanted.category) &&
           filter.level == wanted.level;
  });
}

void Detection::DropOldest() {
  bytes_ -= lines_.front().text.size();
  lines_.pop_front();
}

}  // namespace pendrel
