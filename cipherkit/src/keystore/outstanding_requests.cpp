#include "keystore/outstanding_requests.h"

#include <algorithm>
#include <utility>

namespace cipherkit {

void OutstandingRequests::Asked(ChannelCall call) {
  if (calls_.size() == kMaxCalls) calls_.pop_front();
  calls_.push_back(std::move(call));
}

bool OutstandingRequests::IsWaiting(const ChannelCall& echo) const {
  return std::find(calls_.begin(), calls_.end(), echo) != calls_.end();
}

void OutstandingRequests::Answered(const ChannelCall& echo) {
  const auto found = std::find(calls_.begin(), calls_.end(), echo);
  if (found == calls_.end()) return;
  const auto older = std::remove_if(calls_.begin(), found, [&](const ChannelCall& call) {
    return !echo.subject.empty() && call.answer_type == echo.answer_type && call.subject == echo.subject;
  });
  calls_.erase(older, found + 1);
}

}  // namespace cipherkit
