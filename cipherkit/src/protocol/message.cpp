#include "cipherkit/protocol/message.h"

#include <array>
#include <cstdlib>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/primitives/key_slots.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr auto kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    table[byte] = crc;
  }
  return table;
}();

template <typename Flag>
void FillFlag(Flag& flag, const uint8_t* device_id, const uint8_t* uid, const uint8_t* centre_id,
              const uint8_t* channel_version, const uint8_t* key_version, const uint8_t* request_number) {
  flag = {};
  Set(flag.device_id, device_id);
  Set(flag.uid, uid);
  Set(flag.centre_id, centre_id);
  Set(flag.channel_version, channel_version);
  Set(flag.key_version, key_version);
  if (request_number) Set(flag.request_number, request_number);
}

}  // namespace

void GenMsgHead(uint8_t* buffer, uint8_t type, uint16_t total_len) {
  GenMsgHeadNew(buffer, 1, type, total_len);
}

void GenMsgHeadNew(uint8_t* buffer, uint8_t version, uint8_t type, uint16_t total_len) {
  auto& head = Blank<message_head>(buffer);
  head.version = version;
  head.type = type;
  StoreBig<uint16_t>(total_len - sizeof head, head.length);
}

void GenChannelFlgV2(channel_flag* out, const uint8_t* tid, const uint8_t* device_id, const uint8_t* uid,
                     const uint8_t* centre_id, const uint8_t* channel_version, const uint8_t* key_version,
                     const uint8_t* request_number) {
  FillFlag(*out, device_id, uid, centre_id, channel_version, key_version, request_number);
  Set(out->tid, tid);
}

void GenChannelFlg(channel_flag_v1* out, const uint8_t* device_id, const uint8_t* uid,
                   const uint8_t* centre_id, const uint8_t* channel_version, const uint8_t* key_version,
                   const uint8_t* request_number) {
  FillFlag(*out, device_id, uid, centre_id, channel_version, key_version, request_number);
}

uint32_t make32_big(const uint8_t* p) { return LoadBig<uint32_t>(p); }
uint16_t make16_big(const uint8_t* p) { return LoadBig<uint16_t>(p); }
uint32_t make32_little(const uint8_t* p) { return View<le_word>(p); }
uint16_t make16_little(const uint8_t* p) { return base::LoadLittleEndian<uint16_t>(p); }
uint32_t Data8ToData32(const uint8_t* p) { return make32_big(p); }
void change32_big(uint32_t value, uint8_t* p) { StoreBig(value, p); }
void change64_big(uint64_t value, uint8_t* p) { StoreBig(value, p); }

uint8_t* change16_big(uint16_t value, uint8_t* p) {
  StoreBig(value, p);
  return p + 1;
}

uint8_t* big16_add(uint8_t* p) { return change16_big(make16_big(p) + 1, p); }

uint8_t* Data32ToData8(uint32_t value, uint8_t* p) {
  StoreBig(value, p);
  return p + 3;
}

uint32_t GenCRC_update(uint32_t crc, const uint8_t* data, uint32_t len) {
  for (uint32_t i = 0; i < len; ++i) crc = crc >> 8 ^ kCrcTable[(crc ^ data[i]) & 0xFF];
  return crc;
}

void GenCRC(const uint8_t* data, uint32_t len, uint8_t* crc4) {
  StoreBig(GenCRC_update(0xFFFFFFFF, data, len), crc4);
}

int VerifyCRC(const uint8_t* data, uint32_t len, const uint8_t* crc4) {
  uint8_t crc[kCrcSize];
  GenCRC(data, len, crc);
  return Same(crc, crc4) ? 0 : 1;
}

int VerifyMacwithoutPCI(const uint8_t* data, uint32_t len, const uint8_t* key, const uint8_t* mac) {
  uint8_t expected[kMacSize];
  if (CipAlgo_ASDK_MAC(data, len, key, expected) != 0) return 2;
  return Same(expected, mac) ? 0 : 1;
}

int VerifyMacwithPCI(uint32_t slot, void* session, const uint8_t* data, uint32_t len, const uint8_t* handle,
                     const uint8_t* mac) {
  uint8_t expected[kMacSize];
  if (CipAlgo_CalculateMAC(slot, session, handle, data, len, expected) != 0) return 2;
  return Same(expected, mac) ? 0 : 1;
}

int VerifyKeyIndex(const uint8_t* index, uint32_t len) {
  if (len % 4 != 0) return 103;
  ByteReader in(index, len);
  in.Counted<uint32_t>();
  return in.ok() ? 0 : 104;
}

int gen_random(int count, uint8_t* out) { return count <= 0 || GetRand(count, out) == 0 ? count : -1; }

void safe_free(void* pointer) { std::free(pointer); }
