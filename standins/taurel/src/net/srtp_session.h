#pragma once

#include <srtp2/srtp.h>

#include "core/bytes.h"
#include "core/handles.h"
#include "net/dtls_session.h"

namespace taurel {

/// Encrypts and authenticates RTP and RTCP in place. A packet for which a call fails must be dropped.
class SrtpSession {
 public:
  explicit SrtpSession(SrtpKeys keys);

  bool ok() const { return sender_ && receiver_; }
  bool Protect(Bytes& packet, bool rtcp);
  bool Unprotect(Bytes& packet, bool rtcp);

 private:
  using Context = Owned<srtp_ctx_t, srtp_dealloc>;
  static Context MakeContext(Bytes key, srtp_ssrc_type_t direction);

  const Context sender_;
  const Context receiver_;
};

}  // namespace taurel
