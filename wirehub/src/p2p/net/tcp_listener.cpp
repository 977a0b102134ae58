#include "p2p/net/tcp_listener.h"

#include <utility>

#include "p2p/net/tcp_connection.h"

namespace ipc_p2p::net {

TcpListener::TcpListener(ConnectionManager& manager, int id, Delegate* delegate,
                         ConnectionManager::ConnectionAdapterDelegate* accepted_delegate)
    : LoopHandle(manager.loop()),
      manager_(manager),
      id_(id),
      delegate_(delegate),
      accepted_delegate_(accepted_delegate) {}

void TcpListener::Listen(const SocketAddress& address) {
  if (std::exchange(used_, true)) return;
  uv_tcp_init(uv_loop(), &socket_);
  Attach(&socket_);

  Delegate* const delegate = delegate_;
  if (const int error = BindAndListen(address)) {
    manager_.ForgetListener(id_);
    Abandon();
    if (delegate) delegate->OnListernerFailure(&manager_, id_, address, error);
  } else if (delegate) {
    delegate->OnListernerSuccess(&manager_, id_, AddressOf(socket_, uv_tcp_getsockname));
  }
}

int TcpListener::BindAndListen(const SocketAddress& address) {
  const auto system_address = address.ToSystemAddress();
  if (!system_address) return kErrorBindFailed;

  // libuv may hold "address in use" back from the bind and report it at the listen.
  int error = OpenSocket(
      [&] { return uv_tcp_bind(&socket_, reinterpret_cast<const sockaddr*>(&*system_address), 0); });
  if (error != 0) return error == UV_EADDRINUSE ? kErrorAddressInUse : kErrorBindFailed;
  error = uv_listen(stream(), SOMAXCONN, [](uv_stream_t* listener, int status) {
    if (status == 0) OwnerOf<TcpListener>(listener).Accept();
  });
  if (error != 0) return error == UV_EADDRINUSE ? kErrorAddressInUse : kErrorListenFailed;
  return 0;
}

void TcpListener::Accept() {
  const auto connection = manager_.AddConnection(0, accepted_delegate_);
  if (!connection->AcceptFrom(stream())) return;
  if (Delegate* const delegate = delegate_) {
    delegate->OnAcceptTcpClient(&manager_, id_, connection->id());
  }
  // A peer that closes and dials again must be seen in that order, or its new connection is
  // refused because the old one still seems to hold the session. Once for a burst of accepts is
  // enough, as none of them is read before the queued tasks have run.
  if (std::exchange(settle_queued_, true)) return;
  loop().RunInLoop(
      [self = Self<TcpListener>()] {
        if (std::exchange(self->settle_queued_, false)) self->manager_.SettleClosedPeers();
      },
      true);
}

void TcpListener::Close() {
  Delegate* const delegate = delegate_;
  Abandon();
  if (delegate) delegate->OnListernerClosed(&manager_, id_);
}

void TcpListener::Abandon() {
  used_ = true;
  settle_queued_ = false;
  delegate_ = nullptr;
  Detach();
}

}  // namespace ipc_p2p::net
