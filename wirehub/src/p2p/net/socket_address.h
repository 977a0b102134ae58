#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>

namespace ipc_p2p::net {

// These numbers belong to the text form of an endpoint; they are not the system's AF_* values.
constexpr int kFamilyUnset = -1;
constexpr int kFamilyIpV4 = 2;
constexpr int kFamilyIpV6 = 23;
constexpr int kProtocolTcp = 1;
constexpr int kProtocolUdp = 2;

class IpEndPoint {
 public:
  IpEndPoint() = default;
  IpEndPoint(std::string ip, int family, int port);

  /// Reads "ip,port,family"; true when that is a valid endpoint.
  bool Parse(const std::string& text);
  bool IsValid() const;
  void SetPortInternal(int port) { port_ = port; }

  const std::string& ip() const { return ip_; }
  int family() const { return family_; }
  int port() const { return port_; }

 private:
  std::string ip_;
  int family_ = kFamilyUnset;
  int port_ = 0;
};

class SocketAddress : public IpEndPoint {
 public:
  SocketAddress() = default;
  SocketAddress(const IpEndPoint& endpoint, int protocol_type);

  static SocketAddress LoopbackIpV4Address(int protocol_type, int port);
  static bool IsLoopbackIpV4(const std::string& ip) { return ip == "127.0.0.1"; }
  static bool IsUnspecifiedIpV4(const std::string& ip) { return ip == "0.0.0.0"; }

  /// The TCP endpoint of a system address; invalid for a family other than IPv4 and IPv6.
  static SocketAddress FromSystemAddress(const sockaddr_storage& address);
  /// Empty when the ip is not one of its family or the port does not fit 16 bits.
  std::optional<sockaddr_storage> ToSystemAddress() const;

  /// The text form is "ip,port,family~protocol".
  bool Parse(const std::string& text);
  std::string Serialize() const;
  std::string ToString() const { return Serialize(); }

  bool IsValid() const;
  int protocol_type() const { return protocol_type_; }

  bool operator<(const SocketAddress& other) const { return Serialize() < other.Serialize(); }

 private:
  int protocol_type_ = 0;
};

}  // namespace ipc_p2p::net
