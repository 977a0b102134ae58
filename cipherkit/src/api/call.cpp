#include "api/call.h"

#include <cstdarg>
#include <cstdio>

#include "api/start_up.h"
#include "cipherkit/result_codes.h"
#include "log/log.h"
#include "pipeline/placement.h"

namespace cipherkit {

Call::Call(const char* name, int* err) : name_(name), err_(err) { log_func_in_out(name_, 0); }

int Call::Finish(int code) {
  if (err_) *err_ = code;
  return code == 0 ? 0 : -1;
}

int Call::Refuse() {
  LogError("input invalid ! \r\n");
  return Finish(kErrInvalidArgument);
}

int Call::Refuse(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  const int result = Refuse();
  LogError("%s", line);
  return result;
}

int Call::Wait(request_frame& frame, Priority priority, uint64_t data_size) {
  NotePlacement(frame, data_size);
  // Not waiting for a frame that was never queued.
  if (const int code = queue_put_msg_to_request_queue(priority, &frame)) {
    ForgetPlacement(frame);
    return Finish(code);
  }
  WaitUntilDone(frame);
  log_func_in_out(name_, 1);
  return Finish(frame.result);
}

}  // namespace cipherkit
