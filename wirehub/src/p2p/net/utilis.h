#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ipc_p2p::net::utilis {

/// Cuts at every character of `separators`. Empty pieces are dropped whatever the flag says.
std::vector<std::string> StringSplit(const std::string& text, const std::string& separators, bool = true);

/// Reads a decimal number as strtol does and keeps its low 32 bits.
int32_t ParseLeadingInt(const std::string& text);

/// Appends every IPv4 address of the machine, loopback included; returns how many.
int ListNetworkInterfacesV4(std::vector<std::string>* addresses);

}  // namespace ipc_p2p::net::utilis
