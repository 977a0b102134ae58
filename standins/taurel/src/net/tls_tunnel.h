#pragma once

#include <cstdint>
#include <thread>

#include "base/scoped_fd.h"
#include "net/ice_server.h"

namespace taurel {

/// Carries plain TCP connections from a loopback port to one "turns:" server over verified TLS, which
/// libnice cannot speak itself. One thread serves all of them.
class TlsTunnel {
 public:
  explicit TlsTunnel(IceServerAddress server);
  TlsTunnel(const TlsTunnel&) = delete;
  TlsTunnel& operator=(const TlsTunnel&) = delete;
  ~TlsTunnel();

  /// On 127.0.0.1; 0 when the tunnel could not be opened.
  std::uint16_t port() const { return port_; }

 private:
  void Serve();

  const IceServerAddress server_;
  base::ScopedFd listener_;
  base::ScopedFd stop_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace taurel
