#include "keystore/device_data.h"

#include <algorithm>
#include <iterator>

#include "cipherkit/primitives/algorithms.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/identifiers.h"
#include "keystore/key_chains.h"
#include "keystore/status_report.h"
#include "log/log.h"

namespace cipherkit {

std::atomic<int> g_encrypt_version{2};

}  // namespace cipherkit

uint32_t emergency_status = cipherkit::kNormal;
cipherkit::UlpkCache ulpk_cache;
cipherkit::key_request_hint key_request_hint[4];

namespace cipherkit {

// Never destroyed: the control thread may still be at work while the process exits.
DeviceData& Data() {
  static auto* const data = new DeviceData;
  return *data;
}

std::array<uint8_t, 4> TakeRequestNumber() {
  uint32_t& next = Data().request_sequence_number;
  std::array<uint8_t, 4> number;
  change32_big(next, number.data());
  if (++next == 0) next = 1;
  return number;
}

int CacheUlpk(const key_element& element) {
  UlpkCache& cache = Data().ulpk_cache;
  if (const int code = CipProcV2_ASDK_PreDecPK(Device(), &element.key, cache.key)) {
    Wipe(cache);
    return code;
  }
  cache.loaded = true;
  cache.state = element.status;
  change16_big(VersionOf(element), cache.version);
  return kOk;
}

void ForgetUserSecrets() {
  Wipe(Data().ulpk_cache);
  Wipe(g_ConsultTemp);
}

int device_status_encrypt_version_sellect(int version) {
  log_func_in_out(__func__, 0);
  if (version != 1 && version != 2) {
    LogError("input sellect error ! sellect = %d \r\n", version);
    return kErrVersionNotSelectable;
  }
  g_encrypt_version = version;
  log_func_in_out(__func__, 1);
  return kOk;
}

void ForgetRequests() { Data().outstanding = {}; }

void device_status_data_init() {
  ForgetUserSecrets();
  DeviceData& data = Data();
  data.emergency_status = kNormal;
  std::fill(std::begin(data.channel_key_version), std::end(data.channel_key_version), 0);
  std::fill(std::begin(::key_request_hint), std::end(::key_request_hint), key_request_hint{});
  for (segment_list* list : data.segments.All()) free_multi_queue(list);
  data.outstanding = {};
  uint8_t start[4];
  if (GetRand(sizeof start, start) != 0) return LogError("no random start for request numbers \r\n");
  data.request_sequence_number = std::max(make32_big(start), uint32_t{1});
}

void init_level_2_key_version() {
  const level_2_record& channel = *get_level_2_Addr();
  change16_big(channel.exist == 1 ? make16_big(channel.new_version) : 0, Data().channel_key_version);
}

void clear_local_segment_info() {
  for (segment_list* list : Data().segments.All()) free_multi_queue(list);
}

int ULPK_query_and_decrypt() {
  const single_key_record* record = FindLocalKey(CurrentUserIndex());
  if (!record) {
    LogError("There is no ULPK ! \r\n ");
    device_status_report(kErrNoChannel);
    return kErrNoChannel;
  }
  if (const int code = CacheUlpk(record->enc_key)) {
    LogError(" ULPK dec fail !  ret = %d \r\n ", code);
    return kErrCipherStep;
  }
  return kOk;
}

void ForgetHeldKeys() {
  clear_level_2_key();
  clear_level_3_key();
  clear_local_segment_info();
  ForgetUserSecrets();
  ForgetRequests();
}

void WipeKeysInMemory() {
  get_level_1_Addr()->destroyed = 1;
  clear_level_1_key();
  ForgetHeldKeys();
}

int device_destroy_key_info() {
  send_inner_frame(InnerEvent::kDestroyed);
  WipeKeysInMemory();
  const int device_written = update_level_1_info();
  const int channel_written = update_level_2_info();
  return device_written == kOk && channel_written == kOk ? kOk : kErrStorageWrite;
}

}  // namespace cipherkit
