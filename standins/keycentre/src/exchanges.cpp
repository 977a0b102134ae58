// Finds in the tables what each request needs, and has the library answer it.
#include <algorithm>
#include <cstring>

#include "cipherkit/protocol/acl.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "cipherkit/result_codes.h"
#include "state.h"

namespace keycentre {
namespace {

using namespace cipherkit;

// Length of the MAC that ends a key call, which is not part of the key's index.
constexpr uint32_t kMacSize = 16;

// The beginnings of the uplink messages.

struct ActivationStart {
  // These structs are laid over the received bytes, so the order and size of their fields are the
  // message format.
  message_head head;
  uint8_t quvid[64];
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t centre_id[4];
  uint8_t device_id[4];
  ecc_public_key encrypt_key;
  ecc_public_key sign_key;
};

// What calls over a channel begin with: the flag names the user, the device and the channel
// version.
struct CallStart {
  message_head head;
  channel_flag flag;
};

// The key's index follows, with a length of its own, and then the MAC.
struct KeyCallStart {
  CallStart call;
  uint8_t kind;
  uint8_t version_request;
  uint8_t version[2];
};

struct UserCertCallStart {
  CallStart call;
  uint8_t version[2];  ///< 0 for the current one.
};

struct DestroyReport {
  message_head head;
  uint8_t user_and_centre[20];
  uint8_t device_id[4];
  uint8_t mode[4];
  uint8_t report_code[16];
  uint8_t crc[4];
};

/// Null when the message is too short.
template <typename T>
const T* StartOf(const Bytes& message, size_t more = 0) {
  // The result points into `message` and is valid no longer than it. `more` counts bytes that have
  // to follow T.
  return message.size() >= sizeof(T) + more ? reinterpret_cast<const T*>(message.data()) : nullptr;
}

// Compares raw bytes, so T must have no padding.
template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Names a user in the tables by tid and uid together, so the same uid under two tids gives two
// entries.
Bytes UserOf(const channel_flag& flag) {
  Bytes user(sizeof flag.tid + sizeof flag.uid);
  std::copy_n(flag.uid, sizeof flag.uid, std::copy_n(flag.tid, sizeof flag.tid, user.begin()));
  return user;
}

centre_key_record NewKey(uint8_t kind, uint16_t version) {
  uint8_t version_bytes[2];
  change16_big(version, version_bytes);
  centre_key_record record;
  Require(CipProc_AKDC_GenStoreKey(kSlot, kind, version_bytes, &record));
  return record;
}

/// Answers with the entry `name`, made on first use. A refused request leaves no entry behind.
template <typename Table, typename Make, typename Use>
int WithEntry(Table& table, const typename Table::key_type& name, Make make, Use use) {
  const auto found = table.find(name);
  const auto entry = found != table.end() ? found->second : make();
  const int code = use(entry);
  // The table changes only after success, and emplace leaves an existing entry as it is.
  if (code == 0) table.emplace(name, entry);
  return code;
}

}  // namespace

Device* KeyCentre::State::FindDevice(const uint8_t* id) {
  const auto found = devices.find(make32_big(id));
  return found != devices.end() ? &found->second : nullptr;
}

// Checks what a request relies on in the order of need: activation requires no known device,
// opening a channel requires the device, and the remaining calls require the device and an open
// channel.
int KeyCentre::State::Dispatch(const Bytes& request, uint8_t* out, uint32_t* out_len) {
  const auto* start = StartOf<CallStart>(request);
  if (!start) return kErrBadLength;
  if (start->head.version != 2) return kErrUnknownVersion;
  // These two have other fields where a call has its flag, so they are handled before the flag is
  // read.
  if (start->head.type == kActivationRequest) return Activate(request, out, out_len);
  if (start->head.type == kDestroyReport) return CheckDestroyReport(request);

  Device* device = FindDevice(start->flag.device_id);
  if (!device) return kErrNotActivated;
  if (start->head.type == kChannelRequest) return OpenChannel(request, start->flag, *device, out, out_len);
  const auto channel = device->channels.find(make16_big(start->flag.channel_version));
  if (channel == device->channels.end()) return kErrNoChannel;
  return DispatchCall({request, start->flag, *device, channel->second}, out, out_len);
}

int KeyCentre::State::DispatchCall(const Call& call, uint8_t* out, uint32_t* out_len) {
  const uint8_t* request = call.request.data();
  const auto size = static_cast<uint32_t>(call.request.size());
  const uint8_t* ak = call.channel.ak.data();
  // Never null here, since Dispatch has already checked for the longer CallStart.
  switch (StartOf<message_head>(call.request)->type) {
    case kKeyCallRequest:
      return DeliverKey(call, out, out_len);
    case kUserCertRequest:
      return DeliverUserKeys(call, out, out_len);
    case kGenAclRequest: {
      uint8_t diversifier[8];
      Require(CipProc_AKDC_GetRand(kSlot, sizeof diversifier, diversifier));
      return CipProcV2_AKDC_AppGenACLProc(kSlot, request, size, status, root_lak.data(), ak, diversifier, out,
                                          out_len);
    }
    case kGetHkRequest:
      return CipProcV2_AKDC_AppGetHKProc(kSlot, request, size, root_hk.data(), root_lak.data(),
                                         call.channel.ek.data(), ak, &call.device.download_key.record, status,
                                         out, out_len);
    case kUpdateAclRequest:
      return CipProcV2_AKDC_AppUpdateACLProc(kSlot, request, size, root_lak.data(), ak, status, out, out_len);
    default:
      return kErrUnknownUplinkKind;
  }
}

// Works on a copy of the device and writes it back only when the library has accepted the request,
// so a refusal leaves the device tables as they were. A known quvid keeps its ID and its download
// key.
int KeyCentre::State::Activate(const Bytes& request, uint8_t* out, uint32_t* out_len) {
  const auto* start = StartOf<ActivationStart>(request);
  if (!start) return kErrBadLength;
  const Bytes quvid(std::begin(start->quvid), std::end(start->quvid));
  Device device{};
  if (const auto known = device_of_quvid.find(quvid); known != device_of_quvid.end()) {
    device = devices.at(known->second);
  } else {
    // The next ID is one more than the number of devices: 1 for the first, 4 when three are known.
    // This stays unique only while no device is removed from the table.
    change32_big(devices.size() + 1, device.id);
    device.download_key = shared_download_key ? *shared_download_key : NewDownloadKey();
  }
  // A request that does not name the stored ID, such as a usual first activation, starts over
  // without channels. One that does name it must bring the keys already certified for the device.
  if (!Same(start->device_id, device.id)) {
    device.channels.clear();
  } else if (!Same(start->sign_key, device.sign_cert.public_key) ||
             !Same(start->encrypt_key, device.encrypt_cert.public_key)) {
    // The library would renew for whoever names the ID.
    return kErrWrongField;
  }
  // The last two arguments receive the new certificates, against which a later activation is
  // compared.
  const int code = CipProcV2_AKDC_ActProc(kSlot, request.data(), request.size(), device.id, kCentreId,
                                          &device.download_key.envelope, &device.download_key.record,
                                          code_key.data(), rmac_root.data(), &encrypt_cert, &sign_cert,
                                          status, out, out_len, &device.encrypt_cert, &device.sign_cert);
  if (code != 0) return code;

  const uint32_t id = make32_big(device.id);
  device_of_quvid[quvid] = id;
  // Joins the two halves of the uid: the bytes 0 0 0 1 0 0 0 2 give 4294967298. A later activation
  // of the same user replaces the device.
  device_of_uid[uint64_t{make32_big(start->uid)} << 32 | make32_big(start->uid + 4)] = id;
  devices[id] = std::move(device);
  return 0;
}

int KeyCentre::State::OpenChannel(const Bytes& request, const channel_flag& flag, Device& device,
                                  uint8_t* out, uint32_t* out_len) {
  // This key belongs to the user, not the device, and stays at version 1 whatever key_version is.
  const auto make = [] { return NewKey(kKeyKindLocal, 1); };
  return WithEntry(ulpks, UserOf(flag), make, [&](const centre_key_record& ulpk) {
    constexpr uint8_t kCheckCerts = 1;
    Channel channel;
    const int code = CipProcV2_AKDC_ConsultProc(
        kSlot, request.data(), request.size(), &device.download_key.record, &ulpk, status, kCheckCerts,
        &encrypt_cert, &sign_cert, out, out_len, channel.ek.data(), channel.ak.data());
    // A refused request leaves the channels alone; an accepted one with a version already in use
    // replaces that channel's keys.
    if (code == 0) device.channels[make16_big(flag.channel_version)] = channel;
    return code;
  });
}

int KeyCentre::State::DeliverKey(const Call& call, uint8_t* out, uint32_t* out_len) {
  // Asking for room for the MAC as well keeps the index range below from running backwards; the
  // index may be empty.
  const auto* start = StartOf<KeyCallStart>(call.request, kMacSize);
  if (!start) return kErrBadLength;
  if (start->kind != kKeyKindSession && start->kind != kKeyKindOrganisation) return kErrUnknownKeyKind;
  // Without a named version the current one is meant. With key_version at 3, versions 1 to 3 are
  // served, while 0 and 4 are refused.
  const uint16_t version = start->version_request == kNamedVersion ? make16_big(start->version) : key_version;
  if (version == 0 || version > key_version) return kErrKeyNotFound;

  const Bytes index(call.request.begin() + sizeof *start, call.request.end() - kMacSize);
  const auto make = [&] { return NewKey(start->kind, version); };
  // The table entry does not depend on the device, so whoever asks for the same kind, index and
  // version gets the same key.
  return WithEntry(keys, {start->kind, index, version}, make, [&](const centre_key_record& key) {
    return CipProcV2_AKDC_KeyCallProc(kSlot, call.request.data(), call.request.size(), call.channel.ek.data(),
                                      call.channel.ak.data(), &key, status, &call.device.download_key.record,
                                      out, out_len);
  });
}

int KeyCentre::State::DeliverUserKeys(const Call& call, uint8_t* out, uint32_t* out_len) {
  const auto* start = StartOf<UserCertCallStart>(call.request);
  if (!start) return kErrBadLength;
  const uint16_t wanted = make16_big(start->version);
  // A version up to the current one is made on demand, even if nobody asked for it while it was
  // current.
  const uint16_t version = wanted != 0 ? wanted : key_version;
  if (version > key_version) return kErrKeyNotFound;

  const auto make = [&] {
    uint8_t version_bytes[2];
    change16_big(version, version_bytes);
    user_key_package package;
    uint32_t size;
    Require(CipProcV2_AKDC_GenUcert(kSlot, call.flag.tid, call.flag.uid, version_bytes, &sign_cert,
                                    &encrypt_cert, &package, &size));
    return package;
  };
  // The package is stored per user and version. The device's certificate enters only with the
  // answer, so one package serves all devices of the user.
  return WithEntry(user_keys, {UserOf(call.flag), version}, make, [&](const user_key_package& package) {
    return CipProcV2_AKDC_UcertCallProc(kSlot, call.request.data(), call.request.size(),
                                        call.channel.ak.data(), &call.device.encrypt_cert, &package,
                                        sizeof package, status, out, out_len);
  });
}

int KeyCentre::State::CheckDestroyReport(const Bytes& message) {
  // The length has to match exactly, as the CRC is looked for at the end of the struct and covers
  // all bytes before it.
  if (message.size() != sizeof(DestroyReport)) return kErrBadLength;
  const auto& report = *StartOf<DestroyReport>(message);
  if (VerifyCRC(message.data(), sizeof report - sizeof report.crc, report.crc) != 0) return kErrCrcMismatch;
  Device* device = FindDevice(report.device_id);
  if (!device) return kErrDestroyForOtherDevice;
  if (!Same(report.report_code, CodesOf(*device).report)) return kErrWrongDestroyCode;
  // The device itself stays in the table, so later calls get kErrNoChannel until it opens a
  // channel again.
  device->channels.clear();
  return 0;
}

}  // namespace keycentre
