// Usage: cipher_host KEY_FOLDER MESSAGE
// Activates the device, takes a session key and prints each step's code, then the message opened again.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cipherkit/cipherkit.h"              // the manual, with each call's largest output
#include "cipherkit/protocol/certificates.h"  // gCAPKV2
#include "keycentre/key_centre.h"             // the stand-in; a host carries the messages to its centre

std::string g_folder;

// A real host keeps "KVR_key_info" in secure storage, and writes each record atomically.
int Write(int, const char* name, int length, const char* data, int*) {
  std::ofstream file(g_folder + '/' + name, std::ios::binary | std::ios::trunc);
  return file.write(data, length) ? 0 : -1;
}
int Read(int, const char* name, int* length, char* data, int*) {
  std::ifstream file(g_folder + '/' + name, std::ios::binary);
  const std::string stored{std::istreambuf_iterator<char>(file), {}};
  if (!file.eof() || static_cast<int>(stored.size()) > *length) return -1;
  *length = static_cast<int>(stored.copy(data, stored.size()));
  return 0;
}

void OnLogLine(int, const char*, int) {}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  g_folder = argv[1];
  keycentre::KeyCentre centre;
  const keycentre::Bytes authority_public_key = centre.authority_public_key();
  std::memcpy(&gCAPKV2, authority_public_key.data(), sizeof gCAPKV2);

  int err = 0;
  lib_so_log_output_regist(OnLogLine, &err);
  lib_so_init({Write, Read, Write, Read}, &err);
  std::cout << "init " << err << '\n';

  const std::string user = "1001", device = "device-1", caller = "1.0", tenant = "42", session = "chat-7";
  const info_record user_and_device = {Length(user),   user.data(),   Length(device), device.data(),
                                       Length(caller), caller.data(), Length(tenant), tenant.data()};
  const info_record conversation = {Length(session), session.data(), 0, nullptr, 0, nullptr, 0, nullptr};
  for (auto [type, info] : {std::pair{1, user_and_device}, {3, {}}, {7, conversation}}) {
    std::vector<uint8_t> request(1024);  // activation, channel, session key
    uint32_t size = 0, kind = 0, report_size = 0;
    lib_so_get_uplink_msg(type, &info, &size, request.data(), &err);
    request.resize(size);
    const keycentre::Bytes answer = centre.Answer(request).message;
    char report[52];
    lib_so_receive_downlink_msg(static_cast<int>(answer.size()), answer.data(), &kind, &report_size, report,
                                &err);
    std::cout << "request " << type << ' ' << err << '\n';
  }

  const std::string message = argv[2];
  std::vector<char> cipher(message.size() + session.size() + 211), plain(cipher.size());
  uint32_t cipher_size = 0, plain_size = 0;
  lib_so_talk_data_encrypt(Length(session), session.data(), Length(message), message.data(), &cipher_size,
                           cipher.data(), &err);
  lib_so_talk_data_decrypt(Length(session), session.data(), static_cast<int>(cipher_size), cipher.data(),
                           &plain_size, plain.data(), &err);
  std::cout << "opened " << err << ' ' << std::string(plain.data(), plain_size) << '\n';
}
