#include <algorithm>
#include <stdexcept>
#include <string>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/acl.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/certificates.h"
#include "state.h"

namespace keycentre {
namespace {

struct DestroyOrder {
  message_head head;
  uint8_t unread[16];
  uint8_t centre_id[4];
  uint8_t device_id[4];
  uint8_t destroy_code[16];
  uint8_t crc[4];
};

}  // namespace

void Require(int result) {
  if (result != 0) throw std::runtime_error("The key slot failed with " + std::to_string(result));
}

DownloadKey NewDownloadKey() {
  DownloadKey key;
  Require(CipProc_AKDC_GenTK(kSlot, kFirstVersion, &key.record, &key.envelope));
  return key;
}

DestroyCodes KeyCentre::State::CodesOf(const Device& device) const {
  DestroyCodes codes;
  Require(CipProcV2_AKDC_GenABCode(kSlot, device.id, kCentreId, &device.encrypt_cert, &device.sign_cert,
                                   code_key.data(), codes.destroy, codes.report));
  return codes;
}

KeyCentre::KeyCentre(bool share_download_key) : state_(std::make_unique<State>()) {
  Require(GenSKPK(gCASKV2, &gCAPKV2));
  Require(CipProc_AKDC_InitRes(kSlot));
  Require(CipProcV2_AKDC_ExternalKey(kSlot, kCentreId, &state_->encrypt_cert, &state_->sign_cert,
                                     state_->code_key.data(), state_->rmac_root.data()));
  Require(CipProcV2_AKDC_GenRootHKAndRootLAK(kSlot, state_->root_hk.data(), state_->root_lak.data()));
  if (share_download_key) state_->shared_download_key = NewDownloadKey();
}

KeyCentre::~KeyCentre() = default;

Bytes KeyCentre::authority_public_key() const {
  const auto* start = reinterpret_cast<const uint8_t*>(&gCAPKV2);
  return {start, start + sizeof gCAPKV2};
}

Reply KeyCentre::Answer(const Bytes& request) {
  const std::lock_guard lock(state_->mutex);
  Bytes answer(cipherkit::kMaxMessageSize);
  uint32_t size = 0;
  const int code = state_->Dispatch(request, answer.data(), &size);
  return {code, Bytes(answer.begin(), answer.begin() + size)};
}

void KeyCentre::SetStatus(uint8_t status) {
  const std::lock_guard lock(state_->mutex);
  state_->status = status;
}

uint16_t KeyCentre::RaiseKeyVersion() {
  const std::lock_guard lock(state_->mutex);
  return ++state_->key_version;
}

std::optional<Bytes> KeyCentre::DestroyCommand(uint64_t uid) const {
  const std::lock_guard lock(state_->mutex);
  const auto found = state_->device_of_uid.find(uid);
  if (found == state_->device_of_uid.end()) return std::nullopt;
  const Device& device = state_->devices.at(found->second);

  DestroyOrder order{};
  auto* bytes = reinterpret_cast<uint8_t*>(&order);
  GenMsgHeadNew(bytes, 2, cipherkit::kDestroyCommand, sizeof order);
  std::copy_n(kCentreId, sizeof order.centre_id, order.centre_id);
  std::copy_n(device.id, sizeof order.device_id, order.device_id);
  std::copy_n(state_->CodesOf(device).destroy, sizeof order.destroy_code, order.destroy_code);
  GenCRC(bytes, sizeof order - sizeof order.crc, order.crc);
  return Bytes(bytes, bytes + sizeof order);
}

std::optional<Bytes> KeyCentre::RevealApplicationKey(const Bytes& stored_acl) const {
  const std::lock_guard lock(state_->mutex);
  Key hk;
  if (CipProcV2_AKDC_ServerGetHKProc(kSlot, stored_acl.data(), stored_acl.size(), state_->root_hk.data(),
                                     state_->root_lak.data(), hk.data()) != 0) {
    return std::nullopt;
  }
  Bytes clear(hk.size());
  Require(CipProcTest_GenKDCEncKey(kSlot, hk.data(), clear.data()));
  return clear;
}

}  // namespace keycentre
