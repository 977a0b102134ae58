#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtcsdk/guarded_slot.h"

namespace OVRTCMediaSdk {

/// Connects sockets to hosts given by name. Used and destroyed on the thread of its event loop.
///
/// A name lookup cannot be cancelled, and Asio's resolver makes the end of the loop wait for it. Here it runs
/// on a thread that holds nothing but the name, so that neither the loop nor the process has to wait.
class TcpDialer {
 public:
  using Socket = asio::ip::tcp::socket::lowest_layer_type;
  using Completion = std::function<void(asio::error_code)>;

  explicit TcpDialer(asio::io_context& io);
  ~TcpDialer();

  /// The lookup and the connecting get five seconds each. `done` runs once unless the loop ends first, and
  /// must keep `socket` alive.
  void Dial(Socket& socket, std::string host, std::uint16_t port, Completion done);

 private:
  class Attempt;

  asio::io_context& io_;
  const std::shared_ptr<GuardedSlot<asio::io_context*>> way_back_;  // For the lookup threads.
};

}  // namespace OVRTCMediaSdk
