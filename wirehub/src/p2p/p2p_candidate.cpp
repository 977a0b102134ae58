#include "p2p/p2p_candidate.h"

#include <climits>

#include "p2p/net/utilis.h"

namespace ipc_p2p::biz {

std::string P2PCandidate::Serialize() const {
  std::string text;
  for (const auto& address : addresses) text += address.Serialize() + ";";
  return text;
}

bool P2PCandidate::Parse(const std::string& text, P2PCandidate* out) {
  if (!out) return false;
  std::list<net::SocketAddress> valid;
  for (const auto& piece : net::utilis::StringSplit(text, ";")) {
    net::SocketAddress address;
    if (address.Parse(piece)) valid.push_back(address);
  }
  if (valid.empty()) return false;
  out->addresses = std::move(valid);
  return true;
}

void P2PCandidate::BuildRangeFromFirstAddress(int count) {
  if (addresses.empty()) return;
  net::SocketAddress next = addresses.front();
  for (int i = 0; i < count && next.port() < INT_MAX; ++i) {
    next.SetPortInternal(next.port() + 1);
    addresses.push_back(next);
  }
}

}  // namespace ipc_p2p::biz
