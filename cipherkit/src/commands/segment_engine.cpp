#include "commands/segment_engine.h"

#include "log/log.h"

namespace cipherkit {

Step StepOf(const Segment& segment) {
  const bool whole = segment.total == 1;
  return {segment.id, segment.total, segment.current, whole || segment.current == 1,
          whole || segment.current == segment.total};
}

int V1Result(const char* routine, int code) { return LogFailure(routine, code) == 0 ? kOk : kErrCipherStep; }

int DigestStep(SegmentList<DigestState>& list, const Step& step, Bytes data, uint8_t* digest) {
  constexpr uint32_t kSm3BlockSize = 64;
  const uint32_t mode =
      step.first ? (step.last ? kSm3OneShot : kSm3Start) : (step.last ? kSm3Finish : kSm3Middle);
  return list.Run(step, [&](DigestState& state) {
    if (mode == kSm3Start && data.size % kSm3BlockSize != 0) {
      LogError("input len error! len = %d, need to be times of 64. \r\n", data.size);
      return kErrLengthNotAllowed;
    }
    state.byte_count += data.size;
    if (const int code = SM3_HASH(data.data, data.size, state.byte_count, state.value, kDigestSize, mode)) {
      LogError("SM3_HASH calculate %d error! ret = %d \r\n", mode, code);
      return kErrHashRefused;
    }
    if (step.last) std::memcpy(digest, state.value, kDigestSize);
    return kOk;
  });
}

}  // namespace cipherkit
