#pragma once

#include <array>
#include <map>
#include <mutex>
#include <tuple>

#include "cipherkit/protocol/message.h"
#include "cipherkit/protocol/user_keys.h"
#include "keycentre/key_centre.h"

namespace keycentre {

constexpr uint32_t kSlot = 0;
constexpr uint8_t kCentreId[4] = {0, 0, 0x10, 1};
constexpr uint8_t kFirstVersion[2] = {0, 1};

/// A key under the slot's KEK.
using Key = std::array<uint8_t, 16>;

struct DownloadKey {
  centre_key_record record;
  ecc_cipher_record envelope;
};

struct Channel {
  Key ek, ak;
};

struct Device {
  uint8_t id[4];
  DownloadKey download_key;
  cert_record encrypt_cert, sign_cert;
  /// By channel key version.
  std::map<uint16_t, Channel> channels;
};

struct DestroyCodes {
  uint8_t destroy[16], report[16];
};

/// Throws when a routine that no request can make fail has failed.
void Require(int result);
DownloadKey NewDownloadKey();

/// `mutex` guards all of this and the key slot.
struct KeyCentre::State {
  /// A request under the keys of a known channel.
  struct Call {
    const Bytes& request;
    const channel_flag& flag;
    const Device& device;
    const Channel& channel;
  };

  // Each gives a result code and, with 0, has changed the tables and written its answer.
  int Dispatch(const Bytes& request, uint8_t* out, uint32_t* out_len);
  int Activate(const Bytes& request, uint8_t* out, uint32_t* out_len);
  int OpenChannel(const Bytes& request, const channel_flag& flag, Device& device, uint8_t* out,
                  uint32_t* out_len);
  int DispatchCall(const Call& call, uint8_t* out, uint32_t* out_len);
  int DeliverKey(const Call& call, uint8_t* out, uint32_t* out_len);
  int DeliverUserKeys(const Call& call, uint8_t* out, uint32_t* out_len);
  int CheckDestroyReport(const Bytes& report);

  Device* FindDevice(const uint8_t* id);
  DestroyCodes CodesOf(const Device& device) const;

  std::mutex mutex;
  uint8_t status = cipherkit::kStatusAvailable;
  uint16_t key_version = 1;

  cert_record encrypt_cert, sign_cert;
  Key code_key, rmac_root, root_hk, root_lak;
  std::optional<DownloadKey> shared_download_key;

  std::map<Bytes, uint32_t> device_of_quvid;
  std::map<uint64_t, uint32_t> device_of_uid;
  std::map<uint32_t, Device> devices;
  /// By TID and UID. A user must always get the same one, or its local data is lost.
  std::map<Bytes, centre_key_record> ulpks;
  /// By kind, index and version.
  std::map<std::tuple<uint8_t, Bytes, uint16_t>, centre_key_record> keys;
  /// By TID and UID, and version.
  std::map<std::pair<Bytes, uint16_t>, user_key_package> user_keys;
};

}  // namespace keycentre
