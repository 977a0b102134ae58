// The cipher library opens no socket: the host carries its messages. Here they travel over the bus, to a
// key centre in a second process.

#include <unistd.h>

#include <cstring>
#include <memory>

#include "base/file_util.h"
#include "base/strings.h"
#include "cipherkit/cipherkit.h"
#include "cipherkit/protocol/certificates.h"
#include "keycentre/key_centre.h"
#include "tour/bus.h"
#include "tour/jobs.h"

namespace host {
namespace {

enum Request { kActivation = 1, kChannel = 3, kSessionKey = 7 };

constexpr size_t kLargestRequest = 1024;
constexpr size_t kLargestReport = 52;
constexpr size_t kCipherOverhead = 211;

std::string ToHex(const keycentre::Bytes& bytes) {
  return base::HexEncode(std::string(bytes.begin(), bytes.end()));
}

keycentre::Bytes FromHex(const std::string& hex) {
  std::string bytes;
  Require(base::HexDecode(hex, &bytes), "not hexadecimal");
  return {bytes.begin(), bytes.end()};
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

/// Calls a function of the library, all of which take their error word last.
template <class Function, class... Arguments>
void Cipher(const char* step, Function function, Arguments... arguments) {
  int error = 0;
  const int result = function(arguments..., &error);
  Require(result == 0, step + (" failed with " + std::to_string(error)));
}

// Never freed: the library's threads outlive the job. A real host puts "KVR_key_info" into secure storage.
base::FilePath& key_folder = *new base::FilePath;

int Store(int /*name_length*/, const char* name, int length, const char* data, int* /*error*/) {
  return base::WriteFileAtomically(key_folder.Append(name), {data, static_cast<size_t>(length)}, 0600) ? 0
                                                                                                       : -1;
}

int Load(int /*name_length*/, const char* name, int* length, char* data, int* /*error*/) {
  std::string stored;
  if (!base::ReadFileToString(key_folder.Append(name), &stored) || Length(stored) > *length) return -1;
  *length = static_cast<int>(stored.copy(data, stored.size()));
  return 0;
}

void StartLibrary(const base::FilePath& folder, const keycentre::Bytes& authority) {
  key_folder = folder;
  Require(base::CreateDirectory(folder), "cannot make " + folder.value());
  // A write that was killed before its rename leaves a copy of a record, the device's keys included.
  base::RemoveStaleTemporariesIn(folder);
  // A deployment builds its authority in; the stand-in centre makes up a new one for every run.
  Require(authority.size() == sizeof gCAPKV2, "the authority's key has the wrong size");
  std::memcpy(&gCAPKV2, authority.data(), sizeof gCAPKV2);
  Cipher("start-up", lib_so_init, storage_callbacks{Store, Load, Store, Load});
}

void Exchange(BusCaller& centre, Request type, std::vector<std::string> ids) {
  ids.resize(4);
  const info_record info = {Length(ids[0]), ids[0].data(), Length(ids[1]), ids[1].data(),
                            Length(ids[2]), ids[2].data(), Length(ids[3]), ids[3].data()};
  keycentre::Bytes request(kLargestRequest + ids[0].size() + ids[2].size());
  uint32_t size = 0;
  Cipher("building a request", lib_so_get_uplink_msg, type, &info, &size, request.data());
  request.resize(size);

  const keycentre::Bytes answer = FromHex(centre.Call("centre.exchange", ToHex(request)));
  uint32_t kind = 0;
  char report[kLargestReport];
  Cipher("taking an answer", lib_so_receive_downlink_msg, static_cast<int>(answer.size()), answer.data(),
         &kind, &size, report);
}

std::string Transform(decltype(lib_so_talk_data_encrypt)* direction, const std::string& conversation,
                      const std::string& input) {
  std::string output(input.size() + conversation.size() + kCipherOverhead, '\0');
  uint32_t size = 0;
  Cipher("the message", direction, Length(conversation), conversation.data(), Length(input), input.data(),
         &size, output.data());
  return output.substr(0, size);
}

/// One connection for both jobs, since a service host takes one caller at a time.
BusCaller& Centre(const Job& job) {
  static BusCaller& centre = *new BusCaller(job.arguments.at("bus"));
  return centre;
}

}  // namespace

Json ServeKeyCentre(const Job& job) {
  const auto centre = std::make_shared<keycentre::KeyCentre>();
  ServeOnBus(job.arguments.at("bus"), "centre", [centre](const std::string& uri, const std::string& body) {
    if (uri == "centre.process") return std::to_string(::getpid());
    if (uri == "centre.authority") return ToHex(centre->authority_public_key());
    const keycentre::Reply reply = centre->Answer(FromHex(body));
    Require(reply.code == 0, "the key centre refused with " + std::to_string(reply.code));
    return ToHex(reply.message);
  });
  return nullptr;
}

Json CallOtherProcess(const Job& job) { return {{"process", std::stoi(Centre(job).Call("centre.process"))}}; }

Json EncryptMessage(const Job& job) {
  BusCaller& centre = Centre(job);
  StartLibrary(job.data_folder.Append("keys"), FromHex(centre.Call("centre.authority")));

  const std::string conversation = job.arguments.at("conversation");
  Exchange(centre, kActivation,
           {job.arguments.at("user"), "tour-device", job.version, job.arguments.at("tenant")});
  Exchange(centre, kChannel, {});
  Exchange(centre, kSessionKey, {conversation});

  const std::string sealed = Transform(lib_so_talk_data_encrypt, conversation, job.arguments.at("message"));
  return {{"sealed", base::HexEncode(sealed)},
          {"opened", Transform(lib_so_talk_data_decrypt, conversation, sealed)}};
}

}  // namespace host
