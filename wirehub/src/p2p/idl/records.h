#pragma once

#include <cstdint>
#include <string>

namespace ipc_p2p::idl {

struct P2PBizMeta {
  int32_t biz_type = -1;
  int32_t msg_type = -1;
  std::string text;
};

/// What offers and answers have in common.
struct P2PSessionRecord {
  bool IsValid() const { return !sender.empty() && !recipient.empty() && !session_id.empty(); }

  std::string sender;
  std::string recipient;
  std::string session_id;
  P2PBizMeta biz_meta;
  /// In the text form of P2PCandidate.
  std::string candidates;
};

struct P2POffer : P2PSessionRecord {};

struct P2PAnswer : P2PSessionRecord {
  int32_t result_code = -1;
  int32_t reason_code = 0;
};

/// An answer addressed back to the offer's sender, without candidates.
inline P2PAnswer AnswerTo(const P2POffer& offer, int32_t result_code, int32_t reason_code) {
  return {{offer.recipient, offer.sender, offer.session_id, offer.biz_meta, ""}, result_code, reason_code};
}

}  // namespace ipc_p2p::idl
