#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "line_format.h"

namespace pendrel {

using Clock = std::chrono::steady_clock;

struct Receiver {
  PendrelStorageType storage;
  PendrelSubmitCallback callback;
  void* user_data;
};

/// The filters and the waiting lines of one subscription. Not thread-safe.
class Detection {
 public:
  explicit Detection(Receiver receiver) : receiver_(receiver) {}

  const Receiver& receiver() const { return receiver_; }

  void AddFilter(const PendrelDetectingFilter& filter);
  void RemoveFilter(const PendrelDetectingFilter& filter);
  bool Matches(const Record& record) const;

  /// True when this brought the next batch forward.
  bool Push(const std::string& line);
  std::string TakeBatch();
  /// Makes what waits now due at once.
  void Hurry() { hurried_ = !lines_.empty(); }
  /// Takes no more lines.
  void Finish() { finished_ = true; }

  bool finished() const { return finished_; }
  bool empty() const { return lines_.empty(); }
  /// When the next batch is to leave; the end of time while nothing waits.
  Clock::time_point Due() const;

 private:
  struct Filter {
    std::string module;
    std::string category;
    PendrelLevel level;
  };
  struct Line {
    std::string text;
    Clock::time_point queued;
  };

  std::vector<Filter>::iterator Find(const PendrelDetectingFilter& filter);
  void DropOldest();

  Receiver receiver_;
  std::vector<Filter> filters_;
  std::deque<Line> lines_;
  size_t bytes_ = 0;
  bool hurried_ = false;
  bool finished_ = false;
};

}  // namespace pendrel
