#include "keystore/segments.h"

#include "log/log.h"

namespace cipherkit {

pthread_mutex_t g_mutex_local_multi = PTHREAD_MUTEX_INITIALIZER;

namespace {

int CheckSegment(const segment_session* session, const Step& step, bool compare_total) {
  if (!session) {
    LogError("can not find the segment. segment ID = %d\r\n", step.id);
    return kErrSegmentNotFound;
  }
  if (compare_total && session->total != step.total) {
    LogError("segment_total not match. saved segment_total = %d, current segment_total = %d\r\n",
             session->total.value_or(0), step.total.value_or(0));
    return kErrSegmentTotal;
  }
  if (session->next_index != step.current) {
    LogError("segment_current not match. exspect = %d, current = %d\r\n", session->next_index, step.current);
    return kErrSegmentIndex;
  }
  return kOk;
}

}  // namespace

int segment_info_check(const segment_session* session, const Step& step) {
  return CheckSegment(session, step, true);
}

int segment_stream_check(const segment_session* session, const Step& step) {
  return CheckSegment(session, step, false);
}

int segment_hash_check(const segment_session* session, const Step& step) {
  return CheckSegment(session, step, true);
}

void free_multi_queue(segment_list* list) {
  if (list) list->Clear();
}

}  // namespace cipherkit
