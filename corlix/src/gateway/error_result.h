#pragma once

#include <functional>
#include <string>

namespace Biz {

struct ErrorResult {
  enum Type : int {
    kUploadFailed = 0,
    kNotJson = 1,
    kRefused = 2,
    /// No answer, a wrong status, or an answer that lacks what it must hold.
    kRequestFailed = 3,
  };

  int code = 0;
  std::string reason;
  Type type = kUploadFailed;

  std::string ToString() const {
    return "[ErrorResult] code=" + std::to_string(code) + ", reason=" + reason +
           ", type=" + std::to_string(type);
  }
};

using TextCallback = std::function<void(const std::string& text)>;
using FailCallback = std::function<void(const ErrorResult& error)>;

template <typename Callback, typename... Arguments>
void CallIfSet(const Callback& callback, const Arguments&... arguments) {
  if (callback) callback(arguments...);
}

}  // namespace Biz
