/*
 * Converts endpoints between text, fields and the system's socket structures. SocketAddress leaves
 * the part before "~" to its base class and adds the protocol itself. Callers must go by the
 * result of Parse(), which can change the fields and still return false.
 */
#include "p2p/net/socket_address.h"

#include <uv.h>

#include "p2p/net/utilis.h"

namespace ipc_p2p::net {

IpEndPoint::IpEndPoint(std::string ip, int family, int port)
    : ip_(std::move(ip)), family_(family), port_(port) {}

bool IpEndPoint::Parse(const std::string& text) {
  const auto pieces = utilis::StringSplit(text, ",");
  // With another number of pieces the old fields stay; past this point all three are overwritten,
  // valid or not.
  if (pieces.size() != 3) return false;
  ip_ = pieces[0];
  port_ = utilis::ParseLeadingInt(pieces[1]);
  family_ = utilis::ParseLeadingInt(pieces[2]);
  return IsValid();
}

bool IpEndPoint::IsValid() const {
  return !ip_.empty() && port_ != 0 && family_ >= 0 && family_ <= kFamilyIpV6;
}

SocketAddress::SocketAddress(const IpEndPoint& endpoint, int protocol_type)
    : IpEndPoint(endpoint), protocol_type_(protocol_type) {}

SocketAddress SocketAddress::LoopbackIpV4Address(int protocol_type, int port) {
  return {IpEndPoint("127.0.0.1", kFamilyIpV4, port), protocol_type};
}

SocketAddress SocketAddress::FromSystemAddress(const sockaddr_storage& address) {
  char ip[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    uv_ip4_name(v4, ip, sizeof ip);
    return {IpEndPoint(ip, kFamilyIpV4, ntohs(v4->sin_port)), kProtocolTcp};
  }
  if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    uv_ip6_name(v6, ip, sizeof ip);
    return {IpEndPoint(ip, kFamilyIpV6, ntohs(v6->sin6_port)), kProtocolTcp};
  }
  return {};
}

// Stricter than IsValid(): a family other than 2 and 23 leaves UV_EAFNOSUPPORT in place and so
// gives an empty result.
std::optional<sockaddr_storage> SocketAddress::ToSystemAddress() const {
  if (port() < 0 || port() > UINT16_MAX) return std::nullopt;
  sockaddr_storage address{};
  int error = UV_EAFNOSUPPORT;
  if (family() == kFamilyIpV4) {
    error = uv_ip4_addr(ip().c_str(), port(), reinterpret_cast<sockaddr_in*>(&address));
  } else if (family() == kFamilyIpV6) {
    error = uv_ip6_addr(ip().c_str(), port(), reinterpret_cast<sockaddr_in6*>(&address));
  }
  if (error != 0) return std::nullopt;
  return address;
}

bool SocketAddress::Parse(const std::string& text) {
  const auto pieces = utilis::StringSplit(text, "~");
  if (pieces.size() != 2) return false;
  // Kept in a variable so that the protocol is stored even when the endpoint is invalid.
  const bool endpoint_valid = IpEndPoint::Parse(pieces[0]);
  protocol_type_ = utilis::ParseLeadingInt(pieces[1]);
  return endpoint_valid && IsValid();
}

std::string SocketAddress::Serialize() const {
  return ip() + "," + std::to_string(port()) + "," + std::to_string(family()) + "~" +
         std::to_string(protocol_type_);
}

bool SocketAddress::IsValid() const {
  return IpEndPoint::IsValid() && (protocol_type_ == kProtocolTcp || protocol_type_ == kProtocolUdp);
}

}  // namespace ipc_p2p::net
