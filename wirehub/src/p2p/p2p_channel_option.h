#pragma once

#include <cstdint>

namespace ipc_p2p::biz {

constexpr int kErrorNoSessionId = 201;
/// Closed while pending; from a handshake, refused.
constexpr int kErrorClosed = 202;
constexpr int kErrorRefused = 202;
/// The port could not listen; from a handshake, an unreadable packet or a lost connection.
constexpr int kErrorPortFailed = 203;
constexpr int kErrorBadHandshake = 203;
constexpr int kErrorTimeout = 204;
constexpr int kErrorAnswerNotAccepted = 206;

constexpr int kAnswerAccepted = 400;
constexpr int kAnswerUnsupported = 401;

constexpr int32_t kMaxPortRangeCount = 10;

/// The reserved fields travel with the record; nothing reads them.
struct P2PChannelOption {
  /// Limit for the whole attempt; below 1 the pending task has none.
  int32_t port_timeout_ms = 2000;
  int32_t reserved_timeout_ms = 2000;
  int32_t handshake_timeout_ms = 2000;
  int32_t answer_connect_delay_ms = 1000;
  int32_t connect_timeout_ms = 1000;
  int32_t reserved_value = 0;
  int32_t service_on_port = 0;
  /// How many ports after the first candidate's to dial too; used from 1 to kMaxPortRangeCount.
  int32_t port_range_count = 0;
  bool reserved_flag = false;
};

}  // namespace ipc_p2p::biz
