// Brings the host's device to the state in which it holds its local key: activated, with a channel to a key
// centre in this process.

#include <cstring>
#include <vector>

#include "cipherkit/cipherkit.h"
#include "keycentre/key_centre.h"

namespace {

keycentre::KeyCentre* g_centre = nullptr;

bool Exchange(int type, const info_record& info) {
  std::vector<uint8_t> request(1024), report(64);
  uint32_t size = 0, answer_type = 0;
  int err = 0;
  if (lib_so_get_uplink_msg(type, &info, &size, request.data(), &err) != 0) return false;
  request.resize(size);
  const keycentre::Reply reply = g_centre->Answer(request);
  return reply.code == 0 &&
         lib_so_receive_downlink_msg(static_cast<int>(reply.message.size()), reply.message.data(),
                                     &answer_type, &size, report.data(), &err) == 0;
}

}  // namespace

/// Before lib_so_init, which reads the authority that the centre installs.
extern "C" void centre_start() { g_centre = new keycentre::KeyCentre; }

extern "C" int centre_connect(const char* uid, const char* device, const char* tenant) {
  const auto pair = [](const char* text) { return static_cast<int>(std::strlen(text)); };
  const info_record activation{pair(uid), uid, pair(device), device, 5, "hello", pair(tenant), tenant};
  return Exchange(1, activation) && Exchange(3, info_record{}) ? 0 : -1;
}
