#pragma once

// What the device has asked the key centre and not yet had answered. The centre echoes in each answer,
// under its MAC or signature, what identifies the request, so that an answer is taken once and only for
// a request that is still waiting: a stale, withheld or replayed answer matches none. Nothing of this
// is stored, and a restarted device has asked nothing. Control thread only.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "cipherkit/protocol/message.h"
#include "protocol/byte_span.h"

namespace cipherkit {

/// A request under the channel keys: a key call, or one of another application.
struct ChannelCall {
  uint8_t answer_type;
  uint32_t number;
  /// What the call asks for, as its answer echoes it: of a key call its kind, version request, wanted
  /// version and index, of an application's key or an ACL update the ACL's HK index block, of the
  /// user's certificates the user and the version named. Empty where every call asks for something new.
  std::vector<uint8_t> subject;
  /// When it was sent; not part of what an answer echoes.
  uint64_t sent_at = 0;

  bool operator==(const ChannelCall& other) const {
    return answer_type == other.answer_type && number == other.number && subject == other.subject;
  }
};

/// What an activation request sent, as its answer echoes it.
struct ActivationCall {
  uint8_t quvid[64];
  uint8_t tid[8];
  uint8_t uid[8];
  std::vector<uint8_t> caller_info;  ///< As sent: length, bytes and padding.
  uint64_t sent_at = 0;
};

struct ChannelRequest {
  uint16_t version;
  uint64_t sent_at;
};

class OutstandingRequests {
 public:
  /// Beyond this many waiting calls the oldest is forgotten, so that unanswered requests cost no
  /// more than this.
  static constexpr size_t kMaxCalls = 128;

  /// Stamps a request as it is sent. Stamps rise within a run, so they order the requests of all kinds.
  uint64_t Stamp() { return ++stamped_; }

  /// Stamps the call and waits for its answer.
  void Asked(ChannelCall call);
  /// The waiting call that the echo names, or null.
  const ChannelCall* Waiting(const ChannelCall& echo) const;
  /// Forgets the call, whose answer has been taken, and the earlier calls for the same subject, whose
  /// answers would now be older news. Returns the call's stamp, 0 when none waits.
  uint64_t Answered(const ChannelCall& echo);

  /// A status is the centre's word on the whole device, not on one subject: a destroy in the answer to
  /// a request is outdated once the device has taken another status in the answer to a later request.
  /// Answers are ordered by their requests, not by their arrival: the centre may have destroyed the
  /// device after answering an earlier request whose answer arrives after the next request was sent.
  bool IsOutdatedDestroy(uint8_t status, uint64_t sent_at) const;
  /// Notes the status of a taken answer, and the stamp of the request that it answered.
  void TookStatus(uint8_t status, uint64_t sent_at);

  /// The last activation request, until its answer is taken. An earlier one is not waited for.
  std::optional<ActivationCall> activation;
  /// The last channel request, until its answer is taken. Its temporary keys are gone after a later
  /// request, and so is the earlier request.
  std::optional<ChannelRequest> channel;

 private:
  std::deque<ChannelCall> calls_;
  uint64_t stamped_ = 0;
  /// The latest request whose answer brought a status other than destroy; 0 before any.
  uint64_t other_status_since_ = 0;
};

}  // namespace cipherkit
