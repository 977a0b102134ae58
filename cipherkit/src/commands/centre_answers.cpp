#include "commands/centre_answers.h"

#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/status_report.h"
#include "log/log.h"

namespace cipherkit {

int SelectChannelKeys(const uint8_t* version, ChannelKeys* keys, const char* log_prefix) {
  const level_2_record& channel = *get_level_2_Addr();
  if (make16_big(version) == make16_big(channel.new_version)) {
    LogInfo("use new EK AK. \r\n");
    *keys = {&channel.EncEK_new, &channel.EncAK_new};
    return kOk;
  }
  if (make16_big(version) == make16_big(channel.old_version)) {
    LogInfo("use old EK AK. \r\n");
    *keys = {&channel.EncEK_old, &channel.EncAK_old};
    return kOk;
  }
  LogError(
      "%s Version Error ! downloa ver = 0x%02x,0x%02x, have new ver = 0x%02x,0x%02x, "
      "have old ver = 0x%02x,0x%02x,\r\n",
      log_prefix, version[0], version[1], channel.new_version[0], channel.new_version[1],
      channel.old_version[0], channel.old_version[1]);
  return kErrChannelKeyVersion;
}

void LogIfUnavailable(uint8_t status) {
  if (status != kStatusAvailable) LogError("This key is not available ! status = %d \r\n", status);
}

int RefuseUnrequested(const char* exchange) {
  LogError("%s answer for no waiting request ! \r\n", exchange);
  return kErrUnrequestedAnswer;
}

int RefuseOutdatedDestroy(uint8_t status, uint64_t sent_at, const char* exchange) {
  if (!Data().outstanding.IsOutdatedDestroy(status, sent_at)) return kOk;
  LogError("%s answer with a destroy status that later answers have overruled ! \r\n", exchange);
  return kErrUnrequestedAnswer;
}

void TookStatus(uint8_t status, uint64_t sent_at) { Data().outstanding.TookStatus(status, sent_at); }

std::vector<uint8_t> UserKeysSubject(const uint8_t* tid, const uint8_t* uid, const uint8_t* version) {
  std::vector<uint8_t> subject(tid, tid + 8);
  subject.insert(subject.end(), uid, uid + 8);
  subject.insert(subject.end(), version, version + 2);
  return subject;
}

key_element MakeKeyElement(uint16_t version, uint8_t status, const protected_key& key) {
  LogIfUnavailable(status);
  key_element element{{}, status, 0, key};
  change16_big(version, element.version);
  return element;
}

int VerifyDestroyCommand(Bytes command) {
  int code = kErrUnknownVersion;
  if (command.data[0] == 1) {
    const bool genuine = CipProc_ASDK_Destroy_cmd_Verify(Device(), command.data, command.size) == 0;
    code = genuine ? kOk : kErrV1DestroyRefused;
  } else if (command.data[0] == 2) {
    code = CipProcV2_ASDK_Destroy_cmd_Verify(Device(), command.data, command.size);
  }
  if (code != kOk) LogError("Remote destroy command Error ! ret = %d \r\n", code);
  return code;
}

void WriteDestroyReport(uint8_t protocol_version, DestroyMode mode, Output report) {
  const auto write =
      protocol_version == 1 ? CipProc_ASDK_Get_Destroy_Report : CipProcV2_ASDK_Get_Destroy_Report;
  write(Device(), mode, report.data, report.length);
}

int DestroyOnCentresOrder(uint8_t protocol_version, Output report) {
  LogInfo("The AKDC res flag is destroy ! \r\n");
  if (report.given()) WriteDestroyReport(protocol_version, kRemoteDestroy, report);
  device_destroy_key_info();
  device_status_report(kErrDeviceDestroyed);
  return kErrDeviceDestroyed;
}

}  // namespace cipherkit
