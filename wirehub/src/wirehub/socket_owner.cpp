#include "wirehub/socket_owner.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace wirehub {
namespace {

// Every address as an IPv6 one, an IPv4 address in its v4-mapped form.
struct Endpoint {
  std::array<unsigned char, 16> ip{};
  unsigned port = 0;

  bool operator==(const Endpoint& other) const { return ip == other.ip && port == other.port; }
  bool IsUnspecified() const { return ip == std::array<unsigned char, 16>{} || ip == Mapped(0); }

  static std::array<unsigned char, 16> Mapped(uint32_t ipv4) {
    std::array<unsigned char, 16> ip{};
    ip[10] = ip[11] = 0xff;
    std::memcpy(&ip[12], &ipv4, sizeof ipv4);
    return ip;
  }
};

struct Row {
  Endpoint local;
  Endpoint remote;
  unsigned state = 0;
  uid_t uid = 0;
  unsigned long inode = 0;
};

std::optional<Endpoint> EndOf(int descriptor, int (*query)(int, sockaddr*, socklen_t*)) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  Endpoint end;
  if (address.ss_family == AF_INET) {
    const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
    end.ip = Endpoint::Mapped(ipv4.sin_addr.s_addr);
    end.port = ntohs(ipv4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
    std::memcpy(end.ip.data(), &ipv6.sin6_addr, end.ip.size());
    end.port = ntohs(ipv6.sin6_port);
  } else {
    return std::nullopt;
  }
  return end;
}

// The kernel prints each 32-bit word of an address as it lies in memory, and the port as a number.
bool ReadAddress(const char* text, int words, Endpoint* end) {
  uint32_t word[4] = {};
  for (int i = 0; i < words; ++i) {
    if (std::sscanf(text + 8 * i, "%8x", &word[i]) != 1) return false;
  }
  if (words == 1) {
    end->ip = Endpoint::Mapped(word[0]);
  } else {
    std::memcpy(end->ip.data(), word, sizeof word);
  }
  return std::sscanf(text + 8 * words, ":%x", &end->port) == 1;
}

bool ReadRow(const char* line, int words, Row* row) {
  char local[40], remote[40];
  unsigned uid = 0;
  if (std::sscanf(line, "%*d: %39s %39s %x %*s %*s %*s %u %*d %lu", local, remote, &row->state, &uid,
                  &row->inode) != 5) {
    return false;
  }
  row->uid = uid;
  return ReadAddress(local, words, &row->local) && ReadAddress(remote, words, &row->remote);
}

template <class Visit>
void ForEachRow(Visit visit) {
  constexpr struct {
    const char* path;
    int words;
  } kTables[] = {{"/proc/net/tcp", 1}, {"/proc/net/tcp6", 4}};
  for (const auto& table : kTables) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(table.path, "re"), std::fclose);
    char line[256];
    Row row;
    while (file && std::fgets(line, sizeof line, file.get())) {
      if (ReadRow(line, table.words, &row)) visit(row);
    }
  }
}

// SO_PEERCRED gives nothing on TCP. Only an established row counts: a closed socket shows as
// root's. A connection that its listener has not accepted yet belongs to no process (its inode is
// 0), and some kernels show it as root's too: the user of that listener is the one who will take it.
std::optional<uid_t> ReadOwner(const Endpoint& theirs, const Endpoint& ours) {
  std::optional<uid_t> connection, listener, wildcard_listener;
  bool unaccepted = false;
  ForEachRow([&](const Row& row) {
    if (row.state == TCP_ESTABLISHED && row.local == theirs && row.remote == ours) {
      unaccepted = row.inode == 0;
      connection = row.uid;
    } else if (row.state == TCP_LISTEN && row.local.port == theirs.port && row.inode != 0) {
      if (row.local.ip == theirs.ip) listener = row.uid;
      if (row.local.IsUnspecified()) wildcard_listener = row.uid;
    }
  });
  // A listener on the very address takes the connection before one on all addresses.
  if (unaccepted) return listener ? listener : wildcard_listener;
  return connection;
}

// The table is not a snapshot: a row can be skipped while other sockets come and go.
constexpr int kTableReads = 3;

}  // namespace

std::optional<uid_t> OwnerOfPeer(int descriptor) {
  const auto ours = EndOf(descriptor, getsockname);
  const auto theirs = EndOf(descriptor, getpeername);
  for (int read = 0; ours && theirs && read < kTableReads; ++read) {
    if (const auto owner = ReadOwner(*theirs, *ours)) return owner;
  }
  return std::nullopt;
}

}  // namespace wirehub
