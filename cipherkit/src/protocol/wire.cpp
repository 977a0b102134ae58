#include "protocol/wire.h"

#include "cipherkit/primitives/algorithms.h"

namespace cipherkit {

void ByteWriter::PutCrc() {
  const uint32_t covered = size();
  GenCRC(start_, covered, Reserve(kCrcSize));
}

void ByteWriter::PutMac(const uint8_t* key) {
  const uint32_t covered = size();
  CipAlgo_ASDK_MAC(start_, covered, key, Reserve(kMacSize));
}

bool EndsWithCrc(const uint8_t* data, uint32_t size) {
  return size >= kCrcSize && VerifyCRC(data, size - kCrcSize, data + size - kCrcSize) == 0;
}

bool EndsWithMac(const uint8_t* data, uint32_t size, const uint8_t* key) {
  return size >= kMacSize && VerifyMacwithoutPCI(data, size - kMacSize, key, data + size - kMacSize) == 0;
}

}  // namespace cipherkit
