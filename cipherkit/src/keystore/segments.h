#pragma once

// Operations whose data arrives over several calls. Control thread only.

#include <pthread.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "cipherkit/linkage.h"
#include "cipherkit/protocol/data_cipher.h"
#include "cipherkit/result_codes.h"
#include "protocol/byte_span.h"

namespace cipherkit {

/// What an encryption or decryption carries from one segment to the next.
struct CipherState {
  int format_version;
  uint8_t data_mode;
  uint8_t data_iv[16];  // The chaining value or counter.
  uint8_t data_key[16];
  uint8_t mac_key[16];
  cip_hash_state hash_state;
  uint32_t held_len;
  uint8_t held[kCipherTailSize];  // Ciphertext that may turn out to be the tail.
  uint8_t last_plain_block[16];   // Holds the padding when a stream ends on an empty call.
};

struct DigestState {
  uint32_t byte_count;  // Wraps at 4 GiB, for signer and verifier alike.
  uint8_t value[32];    // The chaining value; at the end, the digest.
};

/// Where a call stands in its operation. Whole data is both first and last.
struct Step {
  uint32_t id = 0;
  std::optional<uint32_t> total;  // Streams announce none.
  uint32_t current = 1;
  bool first = true;
  bool last = true;

  bool whole() const { return first && last; }
};

struct segment_session {
  std::optional<uint32_t> total;
  uint32_t next_index;
};

/// The running operations of one command; free_multi_queue empties it.
class segment_list {
 public:
  virtual ~segment_list() = default;
  virtual void Clear() = 0;
  /// The operation of that segment ID, or null.
  virtual segment_session* Find(uint32_t id) = 0;
};

CIPHERKIT_BEGIN_EXPORTS

/// Finds in `list` the operation of segment `id` that a step numbered `current` of `total` continues: 0 and
/// the operation in `*found`, else -581, -582 or -583 with `*found` as it was. The stream check takes no
/// total, since streams announce none; the hash check is the one of digests.
int segment_info_check(segment_session** found, segment_list* list, int32_t id, int32_t total,
                       int32_t current);
int segment_stream_check(segment_session** found, segment_list* list, int32_t id, int32_t current);
int segment_hash_check(segment_session** found, segment_list* list, int32_t id, int32_t total,
                       int32_t current);

/// Guards the adding and removing of sessions, not their lookup.
extern pthread_mutex_t g_mutex_local_multi;

/// Ends every operation of the list.
void free_multi_queue(segment_list* list);

CIPHERKIT_END_EXPORTS

using SegmentCheck = int (*)(segment_session**, segment_list*, int32_t, int32_t, int32_t);

/// The stream check in the shape of the others, for the lists of streams.
int StreamCheck(segment_session** found, segment_list* list, int32_t id, int32_t total, int32_t current);

/// The running operations of one command, by segment ID.
template <typename State>
class SegmentList final : public segment_list {
 public:
  explicit SegmentList(SegmentCheck check = segment_info_check) : check_(check) {}

  void Clear() override {
    pthread_mutex_lock(&g_mutex_local_multi);
    entries_.clear();
    pthread_mutex_unlock(&g_mutex_local_multi);
  }

  segment_session* Find(uint32_t id) override {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second.session;
  }

  /// Calls `work(State&)`: with a zeroed state for a first step, else with that of the operation
  /// that the step continues. A failure ends that operation, and so does a last step; a first step
  /// that succeeds replaces it.
  template <typename Work>
  int Run(const Step& step, Work work) {
    // Such an operation would never reach the last step, which is the one that verifies.
    if (step.total == 0u) return kErrInvalidArgument;
    if (step.first) {
      Entry fresh{{step.total, step.current + 1}, std::make_unique<Wiped<State>>()};
      const int code = work(*fresh.state);
      if (code == kOk && !step.last) {
        pthread_mutex_lock(&g_mutex_local_multi);
        entries_.insert_or_assign(step.id, std::move(fresh));
        pthread_mutex_unlock(&g_mutex_local_multi);
      }
      return code;
    }
    // The numbers travel as their bits; a stream's missing total is not compared.
    segment_session* session = nullptr;
    if (const int code =
            check_(&session, this, static_cast<int32_t>(step.id),
                   static_cast<int32_t>(step.total.value_or(0)), static_cast<int32_t>(step.current)))
      return code;
    const auto found = entries_.find(step.id);
    const int code = work(*found->second.state);
    ++found->second.session.next_index;
    if (code != kOk || step.last) {
      pthread_mutex_lock(&g_mutex_local_multi);
      entries_.erase(found);
      pthread_mutex_unlock(&g_mutex_local_multi);
    }
    return code;
  }

 private:
  struct Entry {
    segment_session session;
    std::unique_ptr<Wiped<State>> state;
  };
  SegmentCheck check_;
  std::unordered_map<uint32_t, Entry> entries_;
};

}  // namespace cipherkit
