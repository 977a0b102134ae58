#pragma once

#include "pipeline/request_queue.h"

namespace cipherkit {

/// One waiting call of the host, from its entry line to its result.
class Call {
 public:
  Call(const char* name, int* err);

  /// Ends the call with `code`.
  int Finish(int code);

  /// Ends the call for a bad argument, optionally with a log line that shows the arguments.
  int Refuse();
  [[gnu::format(printf, 2, 3)]] int Refuse(const char* format, ...);

  /// Has the control thread serve the command, and sleeps until it has.
  int Run(Command command, const Arguments& arguments, Priority priority = Priority::kSynchronous);

 private:
  const char* name_;
  int* err_;
};

inline Bytes Input(int length, const void* data) { return {data, static_cast<uint32_t>(length)}; }

/// An output whose length reads 0 unless the command writes it.
inline Output Zeroed(uint32_t* length, void* data) {
  *length = 0;
  return {length, data};
}

inline bool Given(int length, const void* data) { return length > 0 && data; }

}  // namespace cipherkit
