// What the key-slot routines share.
#pragma once

#include "cipherkit/primitives/key_slots.h"

namespace cipherkit {

/// The code of most slot routines for a bad slot, a bad argument or no free handle.
constexpr int kSlotRefused = 11;

/// Null for a slot that does not exist.
inline slot_key_part* KeysOf(uint32_t slot) { return slot < kSlotCount ? &gInnerSpace[slot].keys : nullptr; }

/// Takes a handle and has `fill(keys, handle)` fill it; keeps it only when that returns 0.
template <typename Fill>
int MakeHandle(uint32_t slot, uint8_t** out, int no_handle_code, Fill fill) {
  uint8_t* handle = nullptr;
  if (!out || MallocHandle(slot, &handle) != 0) return no_handle_code;
  if (const int error = fill(*KeysOf(slot), handle)) {
    freeHandle(slot, handle);
    return error;
  }
  *out = handle;
  return 0;
}

}  // namespace cipherkit
