#pragma once

// Records in the host's two stores: Base64 of the record's bytes, the last four of which are the
// CRC of the others. Control thread only, but for the registration.

#include <string>

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"
#include "protocol/byte_span.h"

namespace cipherkit {

CIPHERKIT_BEGIN_EXPORTS
/// Keeps a copy of the record; 0. Called before the control thread starts.
int callback_func_regist(storage_callbacks callbacks);
CIPHERKIT_END_EXPORTS

struct StoragePlace {
  enum Medium { kSecureStorage, kFileSystem } medium;
  std::string name;
  int name_length;  // As hosts know it: with the terminating zero for key files only.
};

/// What a callback answered.
struct StorageOutcome {
  int result = 0;
  int error = 0;
  int length = 0;

  bool ok() const { return result == 0 && error == 0; }
};

enum class Loaded { kOk, kUnreadable, kTooLong, kDamaged };

/// Fills `record` only when exactly `size` bytes with a good CRC were stored.
Loaded ReadRecord(const StoragePlace& place, void* record, uint32_t size, StorageOutcome* outcome);

/// Renews the record's CRC and writes it.
StorageOutcome WriteRecord(const StoragePlace& place, void* record, uint32_t size);

StorageOutcome WriteText(const StoragePlace& place, const char* text, int length);

}  // namespace cipherkit
