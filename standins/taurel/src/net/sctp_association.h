#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/bytes.h"
#include "core/event_loop.h"

struct socket;

namespace taurel {

struct SctpMessage {
  std::uint16_t stream = 0;
  std::uint32_t protocol = 0;
  std::string payload;
};

/// SCTP over DTLS (RFC 8261) with reliable, ordered messages. Lives on the worker, which also drives the
/// stack's timers. Apart from `send`, handlers run as tasks of their own.
class SctpAssociation {
 public:
  static constexpr std::size_t kMaxMessageBytes = 256 * 1024;

  struct Handlers {
    std::function<void(const void*, std::size_t)> send;
    std::function<void()> on_writable;
    std::function<void(const SctpMessage&)> on_message;
    std::function<void()> on_ended;
  };

  SctpAssociation(std::uint16_t remote_port, Handlers handlers);
  SctpAssociation(const SctpAssociation&) = delete;
  SctpAssociation& operator=(const SctpAssociation&) = delete;
  ~SctpAssociation();

  void Receive(const Bytes& packet);
  /// False when the message must wait for on_writable.
  bool Send(const SctpMessage& message);

 private:
  bool Connect(std::uint16_t remote_port);
  void ReadAll();
  void HandleNotification(const std::string& bytes);

  const Handlers handlers_;
  void* const address_;  // How the stack names this association; never reused.
  struct socket* socket_ = nullptr;
  bool established_ = false;
  bool blocked_ = false;
  std::string partial_;
  Timer poll_timer_;
  WorkerScope scope_;
};

}  // namespace taurel
