#pragma once

#include <functional>
#include <memory>
#include <string>

namespace taurel_testing {

/// A TLS websocket to a local server. Throws when it does not open.
class WebSocket {
 public:
  /// `on_text` runs on the socket's thread.
  WebSocket(const std::string& url, const std::string& ca_file,
            std::function<void(const std::string&)> on_text);
  ~WebSocket();

  void Send(const std::string& text);
  /// Afterwards `on_text` is not running and is never called again.
  void Stop();

 private:
  struct State;
  const std::unique_ptr<State> state_;
};

}  // namespace taurel_testing
