/*
 * Exchanges JSON lines with the relay over a Unix socket: Send writes on the caller's thread,
 * while a reader thread started by Connect hands over what arrives until the stream ends.
 */
#include "meetings/relay_link.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <stdexcept>

#include "base/logging.h"

namespace host {

RelayLink::~RelayLink() {
  // Without a connection there is no thread to end. Otherwise the shutdown wakes the blocked Read,
  // without which the join could wait forever.
  if (!reader_.joinable()) return;
  ::shutdown(socket_.get(), SHUT_RDWR);
  reader_.join();
}

void RelayLink::Connect(const std::string& socket_path, std::function<void(Json)> receive) {
  // The thread starts only after a successful connect, so a failed attempt may be repeated.
  if (reader_.joinable()) throw std::runtime_error("already signed in");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Leaves the last byte zero, so the path stays terminated; a longer path is cut.
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  socket_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("no relay listens at " + socket_path);
  }
  reader_ = std::thread([lines = JsonLineReader(socket_.get()), receive = std::move(receive)]() mutable {
    while (std::optional<Json> message = lines.Read()) receive(std::move(*message));
  });
}

void RelayLink::Send(const std::string& type, Json fields) {
  fields["type"] = type;
  if (!WriteJsonLine(socket_.get(), fields)) BASE_LOG(ERROR) << "the relay did not get " << type;
}

}  // namespace host
