#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "OrvisaUISDK/meeting_records.h"

namespace OVUISDK {

/// Puts together a member list that the host sends in several calls.
class MemberBatches {
 public:
  using Members = std::vector<OVUISDKMeetingMember>;

  /// The whole list, once at least `total` members have come. Another total starts a new list.
  std::optional<Members> Add(int total, const Members& batch) {
    if (total != expected_total_) pending_.clear();
    expected_total_ = total;
    pending_.insert(pending_.end(), batch.begin(), batch.end());
    if (total < 0 || pending_.size() < static_cast<std::size_t>(total)) return std::nullopt;
    expected_total_ = 0;
    return std::exchange(pending_, {});
  }

 private:
  Members pending_;
  int expected_total_ = 0;
};

}  // namespace OVUISDK
