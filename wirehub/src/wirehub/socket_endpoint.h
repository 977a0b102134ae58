#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace wirehub {

/// Every address as an IPv6 one, an IPv4 address in its v4-mapped form.
struct Endpoint {
  std::array<unsigned char, 16> ip{};
  unsigned port = 0;

  bool operator==(const Endpoint& other) const { return ip == other.ip && port == other.port; }
  bool IsUnspecified() const { return ip == std::array<unsigned char, 16>{} || ip == Mapped(0); }
  bool IsV4() const { return ip[10] == 0xff && ip[11] == 0xff && std::memcmp(ip.data(), kZeros, 10) == 0; }
  /// In network order, as the socket calls take it; only meaningful when IsV4().
  uint32_t V4() const {
    uint32_t ipv4;
    std::memcpy(&ipv4, &ip[12], sizeof ipv4);
    return ipv4;
  }

  static std::array<unsigned char, 16> Mapped(uint32_t ipv4) {
    std::array<unsigned char, 16> ip{};
    ip[10] = ip[11] = 0xff;
    std::memcpy(&ip[12], &ipv4, sizeof ipv4);
    return ip;
  }

 private:
  static constexpr unsigned char kZeros[10] = {};
};

/// What the kernel tells of one TCP socket.
struct SocketEntry {
  unsigned state = 0;
  uid_t uid = 0;
  /// 0 for a socket that no process holds: not accepted yet, or closed.
  unsigned long inode = 0;
};

}  // namespace wirehub
