#include "keystore/segments.h"

#include "log/log.h"

namespace cipherkit {

int segment_info_check(const segment_session* session, const Step& step) {
  if (!session) {
    LogError("can not find the segment. segment ID = %d\r\n", step.id);
    return kErrSegmentNotFound;
  }
  if (session->total != step.total) {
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

}  // namespace cipherkit
