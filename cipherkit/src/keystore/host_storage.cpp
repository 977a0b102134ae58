#include "keystore/host_storage.h"

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/message.h"

namespace cipherkit {
namespace {

// Far more than any record's text, since some hosts add a terminator or overstep the capacity.
constexpr size_t kMaxTextSize = 4096;

struct Scratch {
  char text[kMaxTextSize + 1];
  uint8_t decoded[kMaxTextSize / 4 * 3];
};

storage_callbacks g_callbacks;

}  // namespace

int callback_func_regist(storage_callbacks callbacks) {
  g_callbacks = callbacks;
  return kOk;
}

Loaded ReadRecord(const StoragePlace& place, void* record, uint32_t size, StorageOutcome* outcome) {
  const storage_read_callback read = place.medium == StoragePlace::kSecureStorage
                                         ? g_callbacks.callback_read_info_from_storage
                                         : g_callbacks.callback_read_info_from_file_system;
  const int expected = static_cast<int>((size + 2) / 3 * 4);
  Wiped<Scratch> scratch;
  *outcome = {0, 0, expected};
  outcome->result =
      read(place.name_length, place.name.c_str(), &outcome->length, scratch.text, &outcome->error);
  if (!outcome->ok()) return Loaded::kUnreadable;
  // The host may count a terminator.
  if (outcome->length < 0 || outcome->length > expected + 1) return Loaded::kTooLong;

  scratch.text[outcome->length] = '\0';
  if (base64_decode(scratch.text, scratch.decoded) != static_cast<int>(size) ||
      !EndsWithCrc(scratch.decoded, size)) {
    return Loaded::kDamaged;
  }
  std::memcpy(record, scratch.decoded, size);
  return Loaded::kOk;
}

StorageOutcome WriteRecord(const StoragePlace& place, void* record, uint32_t size) {
  auto* const bytes = static_cast<uint8_t*>(record);
  GenCRC(bytes, size - kCrcSize, bytes + size - kCrcSize);
  Wiped<Scratch> scratch;
  return WriteText(place, scratch.text, base64_encode(bytes, static_cast<int>(size), scratch.text));
}

StorageOutcome WriteText(const StoragePlace& place, const char* text, int length) {
  const storage_write_callback write = place.medium == StoragePlace::kSecureStorage
                                           ? g_callbacks.callback_write_info_to_storage
                                           : g_callbacks.callback_write_info_to_file_system;
  StorageOutcome outcome;
  outcome.result = write(place.name_length, place.name.c_str(), length, text, &outcome.error);
  return outcome;
}

}  // namespace cipherkit
