/*
 * Turns ICE server URLs into a kind, host and port, and looks host names up. ParseIceServerUrl
 * works on the text alone, while the blocking lookup in ResolveHost is a separate step that can
 * run on another thread.
 */
#include "net/ice_server.h"

#include <netdb.h>

#include "base/strings.h"
#include "core/handles.h"
#include "core/text.h"

namespace taurel {
namespace {

constexpr std::uint16_t kDefaultPort = 3478;
constexpr std::uint16_t kDefaultTlsPort = 5349;

std::optional<IceServerAddress::Kind> KindOf(const std::string& scheme, const std::string& query) {
  using Kind = IceServerAddress::Kind;
  const bool tcp = query == "transport=tcp";
  if (!tcp && !query.empty() && query != "transport=udp") return std::nullopt;
  if (scheme == "stun") return Kind::kStun;
  if (scheme == "turn") return tcp ? Kind::kTurnTcp : Kind::kTurnUdp;
  // TLS here runs over TCP, so "turns" with transport=udp is refused. For "stun" the transport
  // makes no difference.
  if (scheme == "turns" && (tcp || query.empty())) return Kind::kTurnTls;
  return std::nullopt;
}

}  // namespace

std::optional<IceServerAddress> ParseIceServerUrl(const std::string& url) {
  const auto [scheme, rest] = Cut(base::ToLowerASCII(url), ':');
  const auto [authority, query] = Cut(rest, '?');
  const auto kind = KindOf(scheme, query);
  if (!kind) return std::nullopt;

  IceServerAddress server;
  server.kind = *kind;
  std::string port;
  // An IPv6 host has colons of its own: "[::1]:3479" is cut at the bracket into "::1" and ":3479",
  // then the port at its colon.
  if (base::StartsWith(authority, "[")) {
    std::tie(server.host, port) = Cut(authority.substr(1), ']');
    port = Cut(port, ':').second;
  } else {
    std::tie(server.host, port) = Cut(authority, ':');
  }
  const std::uint16_t usual_port = *kind == IceServerAddress::Kind::kTurnTls ? kDefaultTlsPort : kDefaultPort;
  // A port that is no number or does not fit becomes 0, which is refused below like a written 0.
  server.port = port.empty() ? usual_port : ToNumber<std::uint16_t>(port).value_or(0);
  if (server.host.empty() || server.port == 0) return std::nullopt;
  return server;
}

std::string ResolveHost(const std::string& host) {
  addrinfo hints{};
  // Without a socket type, getaddrinfo would list each address several times.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return "";
  const Owned<addrinfo, freeaddrinfo> owner(list);
  const addrinfo* chosen = list;
  while (chosen && chosen->ai_family != AF_INET) chosen = chosen->ai_next;
  if (!chosen) chosen = list;
  char text[NI_MAXHOST] = "";
  // If this fails, the text stays empty, which callers take as unresolved.
  getnameinfo(chosen->ai_addr, chosen->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
  return text;
}

}  // namespace taurel
