// The centre's keys while a routine uses them. A handle is the address of the key bytes, so behind
// the import the centre runs the same code as the device.
#pragma once

#include "cipherkit/primitives/key_slots.h"
#include "cipherkit/result_codes.h"

namespace cipherkit {

/// The version-1 code for a slot that gives no session.
constexpr int kV1NoSession = 100;

/// Sessions hold nothing, so there is nothing to close.
inline bool OpenSession(uint32_t slot) {
  void* session = nullptr;
  return CipAlgo_MallocSH(slot, &session) == 0;
}

/// A key handle that is destroyed with the object; false when there is none.
class SlotKey {
 public:
  /// Empty until a slot routine fills receiver().
  explicit SlotKey(uint32_t slot) : slot_(slot) {}
  SlotKey(uint32_t slot, const uint8_t* kek_form) : slot_(slot) {
    CipAlgo_ImportKeyWithKEK(slot, nullptr, kek_form, &handle_);
  }
  SlotKey(const SlotKey&) = delete;
  SlotKey& operator=(const SlotKey&) = delete;
  ~SlotKey() { CipAlgo_DestroyKey(slot_, nullptr, &handle_); }

  explicit operator bool() const { return handle_ != nullptr; }
  const uint8_t* bytes() const { return handle_; }
  uint8_t** receiver() { return &handle_; }

 private:
  uint32_t slot_;
  uint8_t* handle_ = nullptr;
};

/// Returns what `step` makes of the raw key, or the version-2 code for a missing session or handle.
template <typename Step>
int WithSlotKey(uint32_t slot, const uint8_t* kek_form, Step step) {
  if (!OpenSession(slot)) return kErrSlotSession;
  const SlotKey key(slot, kek_form);
  return key ? step(key.bytes()) : int{kErrSlotKeyImport};
}

/// Cannot fail once the session is open.
inline void ToKekForm(uint32_t slot, const uint8_t* key, uint8_t* kek_form) {
  CipAlgo_SessionKeyEncrypt(slot, nullptr, key, kek_form);
}

inline bool NewKeyInKekForm(uint32_t slot, uint8_t* kek_form) {
  SlotKey key(slot);
  return CipAlgo_GenerateKeyWithKEK(slot, nullptr, kek_form, key.receiver()) == 0;
}

}  // namespace cipherkit
