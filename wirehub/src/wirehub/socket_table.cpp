#include "wirehub/socket_table.h"

#include <netinet/tcp.h>

#include <cstdio>
#include <memory>

namespace wirehub {
namespace {

struct Row {
  Endpoint local;
  Endpoint remote;
  SocketEntry socket;
};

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
  if (std::sscanf(line, "%*d: %39s %39s %x %*s %*s %*s %u %*d %lu", local, remote, &row->socket.state, &uid,
                  &row->socket.inode) != 5) {
    return false;
  }
  row->socket.uid = uid;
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

// Only an established row counts: a closed socket shows as root's. A connection that its listener has
// not accepted yet belongs to no process (its inode is 0), and some kernels show it as root's too: the
// user of that listener is the one who will take it.
std::optional<uid_t> ReadOwner(const Endpoint& theirs, const Endpoint& ours) {
  std::optional<uid_t> connection, listener, wildcard_listener;
  bool unaccepted = false;
  ForEachRow([&](const Row& row) {
    if (row.socket.state == TCP_ESTABLISHED && row.local == theirs && row.remote == ours) {
      unaccepted = row.socket.inode == 0;
      connection = row.socket.uid;
    } else if (row.socket.state == TCP_LISTEN && row.local.port == theirs.port && row.socket.inode != 0) {
      if (row.local.ip == theirs.ip) listener = row.socket.uid;
      if (row.local.IsUnspecified()) wildcard_listener = row.socket.uid;
    }
  });
  // A listener on the very address takes the connection before one on all addresses.
  if (unaccepted) return listener ? listener : wildcard_listener;
  return connection;
}

// The table is not a snapshot: a row can be skipped while other sockets come and go.
constexpr int kTableReads = 3;

}  // namespace

std::optional<uid_t> OwnerFromSocketTables(const Endpoint& theirs, const Endpoint& ours) {
  for (int read = 0; read < kTableReads; ++read) {
    if (const auto owner = ReadOwner(theirs, ours)) return owner;
  }
  return std::nullopt;
}

}  // namespace wirehub
