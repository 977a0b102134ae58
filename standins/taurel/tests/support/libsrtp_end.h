#pragma once

#include <srtp2/srtp.h>

#include <stdexcept>
#include <utility>

#include "core/bytes.h"
#include "core/handles.h"

namespace taurel {

/// One direction of libsrtp for any SSRC, with the policy that the engine negotiates: the independent end
/// that the engine's own SRTP is tested and measured against.
class LibSrtp {
 public:
  LibSrtp(Bytes key, srtp_ssrc_type_t direction) : key_(std::move(key)) {
    [[maybe_unused]] static const auto initialised = srtp_init();
    srtp_policy_t policy{};
    srtp_crypto_policy_set_rtp_default(&policy.rtp);
    srtp_crypto_policy_set_rtcp_default(&policy.rtcp);
    policy.ssrc.type = direction;
    policy.key = key_.data();
    policy.window_size = 1024;
    srtp_t context = nullptr;
    if (srtp_create(&context, &policy) != srtp_err_status_ok)
      throw std::runtime_error("libsrtp refused the key");
    context_.reset(context);
  }

  bool Protect(Bytes& packet, bool rtcp) {
    int size = static_cast<int>(packet.size());
    // SRTCP adds its index to the trailer.
    packet.resize(packet.size() + SRTP_MAX_TRAILER_LEN + 4);
    const auto status = (rtcp ? srtp_protect_rtcp : srtp_protect)(context_.get(), packet.data(), &size);
    packet.resize(size);
    return status == srtp_err_status_ok;
  }

  bool Unprotect(Bytes& packet, bool rtcp) {
    int size = static_cast<int>(packet.size());
    const auto status = (rtcp ? srtp_unprotect_rtcp : srtp_unprotect)(context_.get(), packet.data(), &size);
    packet.resize(size);
    return status == srtp_err_status_ok;
  }

 private:
  Bytes key_;
  Owned<srtp_ctx_t, srtp_dealloc> context_;
};

}  // namespace taurel
