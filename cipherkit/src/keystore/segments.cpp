#include "keystore/segments.h"

#include "log/log.h"

namespace cipherkit {

pthread_mutex_t g_mutex_local_multi = PTHREAD_MUTEX_INITIALIZER;

namespace {

int CheckSegment(segment_session** found, segment_list* list, int32_t id, std::optional<uint32_t> total,
                 int32_t current) {
  segment_session* const session = list ? list->Find(static_cast<uint32_t>(id)) : nullptr;
  if (!session) {
    LogError("can not find the segment. segment ID = %d\r\n", id);
    return kErrSegmentNotFound;
  }
  // A stream files no total, which reads as 0.
  if (total && session->total.value_or(0) != *total) {
    LogError("segment_total not match. saved segment_total = %d, current segment_total = %d\r\n",
             session->total.value_or(0), *total);
    return kErrSegmentTotal;
  }
  if (session->next_index != static_cast<uint32_t>(current)) {
    LogError("segment_current not match. exspect = %d, current = %d\r\n", session->next_index, current);
    return kErrSegmentIndex;
  }
  if (found) *found = session;
  return kOk;
}

}  // namespace

int segment_info_check(segment_session** found, segment_list* list, int32_t id, int32_t total,
                       int32_t current) {
  return CheckSegment(found, list, id, static_cast<uint32_t>(total), current);
}

int segment_stream_check(segment_session** found, segment_list* list, int32_t id, int32_t current) {
  return CheckSegment(found, list, id, std::nullopt, current);
}

int StreamCheck(segment_session** found, segment_list* list, int32_t id, int32_t, int32_t current) {
  return segment_stream_check(found, list, id, current);
}

int segment_hash_check(segment_session** found, segment_list* list, int32_t id, int32_t total,
                       int32_t current) {
  return CheckSegment(found, list, id, static_cast<uint32_t>(total), current);
}

void free_multi_queue(segment_list* list) {
  if (list) list->Clear();
}

}  // namespace cipherkit
