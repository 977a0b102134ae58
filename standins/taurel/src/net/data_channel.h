#pragma once

#include <deque>
#include <optional>

#include "net/sctp_association.h"
#include "taurel/types.h"

namespace taurel {

/// One reliable, ordered text channel that this side opens (RFC 8831, RFC 8832). Lives on the worker.
class DataChannel {
 public:
  struct Handlers {
    std::function<void(const void*, std::size_t)> send;
    std::function<void(DataChannelState)> on_state;
    std::function<void(const std::string&)> on_text;
  };

  static constexpr std::size_t kMaxLabelBytes = 0xFFFF;

  DataChannel(std::string label, Handlers handlers);

  /// Later calls do nothing.
  void Connect(std::uint16_t remote_port, bool dtls_client);
  void Close();
  void Receive(const Bytes& packet);
  /// False when the channel is closed, the text too long or too much already waits.
  bool Send(std::string text);

 private:
  void Flush();
  void HandleMessage(const SctpMessage& message);

  const std::string label_;
  const Handlers handlers_;
  DataChannelState state_ = kDataChannelConnecting;
  std::uint16_t stream_ = 0;
  bool open_sent_ = false;
  std::deque<std::string> waiting_;
  std::size_t waiting_bytes_ = 0;
  std::optional<SctpAssociation> association_;
};

}  // namespace taurel
