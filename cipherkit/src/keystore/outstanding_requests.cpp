#include "keystore/outstanding_requests.h"

#include <algorithm>
#include <utility>

namespace cipherkit {

void OutstandingRequests::Asked(ChannelCall call) {
  if (calls_.size() == kMaxCalls) calls_.pop_front();
  call.sent_at = Stamp();
  calls_.push_back(std::move(call));
}

const ChannelCall* OutstandingRequests::Waiting(const ChannelCall& echo) const {
  const auto found = std::find(calls_.begin(), calls_.end(), echo);
  return found == calls_.end() ? nullptr : &*found;
}

uint64_t OutstandingRequests::Answered(const ChannelCall& echo) {
  const auto found = std::find(calls_.begin(), calls_.end(), echo);
  if (found == calls_.end()) return 0;
  const uint64_t sent_at = found->sent_at;
  const auto older = std::remove_if(calls_.begin(), found, [&](const ChannelCall& call) {
    return !echo.subject.empty() && call.answer_type == echo.answer_type && call.subject == echo.subject;
  });
  calls_.erase(older, found + 1);
  return sent_at;
}

bool OutstandingRequests::IsOutdatedDestroy(uint8_t status, uint64_t sent_at) const {
  return status == kStatusDestroy && other_status_since_ > sent_at;
}

void OutstandingRequests::TookStatus(uint8_t status, uint64_t sent_at) {
  if (status != kStatusDestroy) other_status_since_ = std::max(other_status_since_, sent_at);
}

}  // namespace cipherkit
