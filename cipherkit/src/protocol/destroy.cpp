// Remote destroy: the centre's command, the device's report, and the codes that prove them.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "log/log.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

struct CommandV1 {
  message_head head;
  uint8_t device_id[kIdSize];
  uint8_t uid[8];
  Block destroy_code;
  uint8_t crc[kCrcSize];
};

// The check passes over the unread bytes, but they still count towards the size and lie before the
// CRC.
struct CommandV2 {
  message_head head;
  uint8_t unread[16];
  uint8_t centre_id[kIdSize];
  uint8_t device_id[kIdSize];
  Block destroy_code;
  uint8_t crc[kCrcSize];
};

struct ReportV1 {
  message_head head;
  uint8_t device_id[kIdSize];
  uint8_t uid[8];
  uint8_t mode[4];
  Block report_code;
  uint8_t crc[kCrcSize];
};

// WriteReport fills neither no_tid nor no_centre_id, so they stay as Blank leaves them.
struct ReportV2 {
  message_head head;
  uint8_t no_tid[8];
  uint8_t uid[8];
  uint8_t no_centre_id[kIdSize];
  uint8_t device_id[kIdSize];
  uint8_t mode[4];
  Block report_code;
  uint8_t crc[kCrcSize];
};

// These structs are laid directly over message bytes, so a changed size would shift the fields on
// the wire.
static_assert(sizeof(CommandV1) == 36 && sizeof(CommandV2) == 48);
static_assert(sizeof(ReportV1) == 40 && sizeof(ReportV2) == 52);

// Both versions have fields of the same names, so one body serves them. The declared size is a
// separate argument because the versions count differently.
template <typename Report>
int WriteReport(const device_record& device, uint8_t version, uint16_t declared_size, uint8_t mode,
                uint8_t* out, uint32_t* out_len) {
  // Blanking must come before the head is written, or it would wipe the head again.
  auto& report = Blank<Report>(out);
  GenMsgHeadNew(out, version, kDestroyReport, declared_size);
  Set(report.uid, device.uid);
  Set(report.device_id, device.device_id);
  // The one-byte mode is widened to four bytes, high byte first: mode 2 is stored as 0, 0, 0, 2.
  StoreBig<uint32_t>(mode, report.mode);
  Set(report.report_code, device.report_code);
  // Has to be last, since later changes to the report would not be in the CRC.
  SetCrc(report);
  *out_len = sizeof report;
  return 0;
}

// The length field counts what follows the head, so the head's own size is added before comparing.
bool DeclaresSize(const message_head& head, uint32_t size) {
  return make16_big(head.length) + sizeof head == size;
}

// The code is a MAC over device id, centre id and public key, in that order. The same inputs give
// the same code again, and changing the order would no longer match codes already stored on
// devices.
void DeriveCode(const SlotKey& code_key, const uint8_t* device_id, const uint8_t* centre_id,
                const ecc_public_key& device_key, uint8_t* code) {
  uint8_t input[2 * kIdSize + sizeof device_key];
  ByteWriter writer(input);
  writer.Put({device_id, kIdSize});
  writer.Put({centre_id, kIdSize});
  writer.Add<ecc_public_key>() = device_key;
  CipAlgo_ASDK_MAC(input, sizeof input, code_key.bytes(), code);
}

}  // namespace

// Size, declared size, CRC and addressee are checked before the code, so kErrWrongDestroyCode
// means an intact command for this device and centre that carries another code.
int CipProcV2_ASDK_Destroy_cmd_Verify(const device_record* device, const uint8_t* command, uint32_t len) {
  if (len != sizeof(CommandV2)) return kErrBadLength;
  const auto& order = View<CommandV2>(command);
  if (!DeclaresSize(order.head, len)) return kErrBadLength;
  if (!CrcHolds(order)) return kErrWrongField;
  if (!Same(order.device_id, device->device_id) || !Same(order.centre_id, device->centre_id)) {
    return kErrDestroyForOtherDevice;
  }
  return Same(order.destroy_code, device->destroy_code) ? kOk : kErrWrongDestroyCode;
}

// Each failed check has its own number: 1 for size, 2 for declared size, 3 for CRC, 4 for device
// id and 6 for the code.
int CipProc_ASDK_Destroy_cmd_Verify(const device_record* device, const uint8_t* command, uint32_t len) {
  if (len != sizeof(CommandV1)) return 1;
  const auto& order = View<CommandV1>(command);
  if (!DeclaresSize(order.head, len)) return 2;
  if (!CrcHolds(order)) return 3;
  if (!Same(order.device_id, device->device_id)) return 4;
  // A different uid is only logged; the destroy code still decides the result.
  if (!Same(order.uid, device->uid)) {
    LogError("Destroy device. The destroy user is not current user. \r\n");
  }
  return Same(order.destroy_code, device->destroy_code) ? 0 : 6;
}

int CipProcV2_ASDK_Get_Destroy_Report(const device_record* device, uint8_t destroy_mode, uint8_t* out,
                                      uint32_t* out_len) {
  // Centres expect this head not to count the CRC.
  return WriteReport<ReportV2>(*device, 2, sizeof(ReportV2) - kCrcSize, destroy_mode, out, out_len);
}

int CipProc_ASDK_Get_Destroy_Report(const device_record* device, uint8_t destroy_mode, uint8_t* out,
                                    uint32_t* out_len) {
  // Here the CRC is counted, unlike in the version-2 report.
  return WriteReport<ReportV1>(*device, 1, sizeof(ReportV1), destroy_mode, out, out_len);
}

// Opens no session itself, so the callers below do that first. The unnamed parameters are ignored.
int AKDCGenABCode(uint32_t slot, void*, const uint8_t*, const uint8_t* device_id, const uint8_t* centre_id,
                  const ecc_public_key* encrypt_key, const ecc_public_key* sign_key, const uint8_t* code_key,
                  uint8_t* destroy_code, uint8_t* report_code) {
  const SlotKey key(slot, code_key);
  if (!key) return 81;
  // The signing key goes into the destroy code and the encryption key into the report code. That
  // is what makes the two codes differ, as the other inputs are the same.
  DeriveCode(key, device_id, centre_id, *sign_key, destroy_code);
  DeriveCode(key, device_id, centre_id, *encrypt_key, report_code);
  return 0;
}

int CipProcV2_AKDC_GenABCode(uint32_t slot, const uint8_t* device_id, const uint8_t* centre_id,
                             const cert_record* device_encrypt_cert, const cert_record* device_sign_cert,
                             const uint8_t* code_key, uint8_t* destroy_code, uint8_t* report_code) {
  if (!OpenSession(slot)) return kErrSlotSession;
  const int error =
      AKDCGenABCode(slot, nullptr, nullptr, device_id, centre_id, &device_encrypt_cert->public_key,
                    &device_sign_cert->public_key, code_key, destroy_code, report_code);
  // Version 2 folds every failure into one code, while the version-1 call below passes 81 through.
  return error ? kErrDestroyCodeBuild : kOk;
}

int CipProc_AKDC_GenABCode(uint32_t slot, const uint8_t* device_id, const uint8_t* centre_id,
                           const cert_v1* device_encrypt_cert, const cert_v1* device_sign_cert,
                           const uint8_t* code_key, uint8_t* destroy_code, uint8_t* report_code) {
  if (!OpenSession(slot)) return kV1NoSession;
  return AKDCGenABCode(slot, nullptr, nullptr, device_id, centre_id, &device_encrypt_cert->public_key,
                       &device_sign_cert->public_key, code_key, destroy_code, report_code);
}
