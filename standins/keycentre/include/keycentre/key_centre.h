#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace keycentre {

using Bytes = std::vector<uint8_t>;

struct Reply {
  /// 0, or the code of cipherkit/result_codes.h with which the request was refused.
  int code = 0;
  /// The answer for the device; empty after a refusal and for a destroy report.
  Bytes message;
};

/// A version-2 key centre made of libcipherkit's centre-side routines, with its tables in memory.
/// It admits every device and user; only an ACL restricts who gets a key.
///
/// It takes key slot 0 and installs a fresh certificate authority in gCASKV2 and gCAPKV2, so a
/// process holds one at a time. Any thread may call it. It does not need lib_so_init.
class KeyCentre {
 public:
  /// With `share_download_key` all devices get the same download key, and so can read each other's
  /// emergency ciphertexts. Throws std::runtime_error when the slot cannot be provisioned.
  explicit KeyCentre(bool share_download_key = false);
  ~KeyCentre();

  /// The 68 bytes that a device must hold in gCAPKV2 before lib_so_init.
  Bytes authority_public_key() const;

  /// Answers an uplink message of any type. A destroy report is checked and gets no message.
  Reply Answer(const Bytes& request);

  /// The status byte of all later answers: 1 (at first) available, 2 disabled, 3 destroy.
  void SetStatus(uint8_t status);

  /// Moves all session, organisation and user keys to their next version, which it returns. The
  /// first is 1; older ones stay available by number.
  uint16_t RaiseKeyVersion();

  /// The remote destroy command for the device on which this user was activated last.
  std::optional<Bytes> DestroyCommand(uint64_t uid) const;

  /// The HK of a stored ACL in the clear, for a reader that shares no code with the library.
  std::optional<Bytes> RevealApplicationKey(const Bytes& stored_acl) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace keycentre
