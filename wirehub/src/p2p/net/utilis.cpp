#include "p2p/net/utilis.h"

#include <uv.h>

#include <cstdlib>

namespace ipc_p2p::net::utilis {

std::vector<std::string> StringSplit(const std::string& text, const std::string& separators, bool) {
  std::vector<std::string> pieces;
  size_t begin = text.find_first_not_of(separators);
  while (begin != std::string::npos) {
    const size_t end = text.find_first_of(separators, begin);
    pieces.push_back(text.substr(begin, end - begin));
    begin = text.find_first_not_of(separators, end);
  }
  return pieces;
}

int32_t ParseLeadingInt(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

int ListNetworkInterfacesV4(std::vector<std::string>* addresses) {
  uv_interface_address_t* interfaces = nullptr;
  int count = 0;
  if (!addresses || uv_interface_addresses(&interfaces, &count) != 0) return 0;

  int appended = 0;
  for (int i = 0; i < count; ++i) {
    const sockaddr_in& address = interfaces[i].address.address4;
    char ip[INET_ADDRSTRLEN];
    if (address.sin_family != AF_INET || uv_ip4_name(&address, ip, sizeof ip) != 0) continue;
    addresses->emplace_back(ip);
    ++appended;
  }
  uv_free_interface_addresses(interfaces, count);
  return appended;
}

}  // namespace ipc_p2p::net::utilis
