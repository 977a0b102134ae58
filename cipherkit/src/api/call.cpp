#include "api/call.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "api/start_up.h"
#include "cipherkit/result_codes.h"
#include "log/log.h"

namespace cipherkit {
namespace {

/// Lives on the stack of the caller, who lends its buffers to the handler while it waits.
class WaitingFrame final : public request_frame {
 public:
  void Complete() override {
    // Notifies under the lock: once the caller can see `done_`, the frame may be gone.
    const std::lock_guard lock(mutex_);
    done_ = true;
    wait_cond_.notify_one();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    wait_cond_.wait(lock, [this] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wait_cond_;
  bool done_ = false;
};

}  // namespace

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

int Call::Run(Command command, const Arguments& arguments, Priority priority) {
  if (!err_) return Refuse();
  if (!IsStarted()) return Finish(kErrCommandNotProcessed);
  WaitingFrame frame;
  frame.cmd = command;
  frame.arguments = arguments;
  queue_put_msg_to_request_queue(priority, &frame);
  frame.Wait();
  log_func_in_out(name_, 1);
  return Finish(frame.result);
}

}  // namespace cipherkit
