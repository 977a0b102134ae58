#include "transport/request_base.h"

#include <memory>

#include "base/strings.h"
#include "base/wire_bytes.h"
#include "support/sdk_log.h"
#include "transport/https.h"

namespace {

constexpr int kWordSize = 4;

std::string generateUrl(const std::string& server, int code) {
  return "https://" + server +
         (code == kRestUserProfile ? "/mdm/app/user_profile" : "/mdm/app/legacy/windowsapp");
}

ServerAnswer Logged(ServerAnswer answer) {
  SdkLog(MaskSecrets(answer.body));
  SdkLog(base::StringPrintf("http request result: [%d]", static_cast<int>(answer.status)));
  return answer;
}

}  // namespace

unsigned char* PXUtils::intToBytes(int value) {
  auto* const bytes = new unsigned char[kWordSize];
  base::StoreLittleEndian(static_cast<uint32_t>(value), bytes);
  return bytes;
}

int PXUtils::bytesToInt(const unsigned char* bytes) {
  return static_cast<int>(base::LoadLittleEndian<uint32_t>(bytes));
}

int PXUtils::bytesToInt(unsigned char* bytes) { return bytesToInt(static_cast<const unsigned char*>(bytes)); }

std::string RequestBase::dataContent(_REQUEST_COMMAND command, _PROTOCOL_VERSION protocol,
                                     const std::string& body) {
  std::string frame;
  for (const int word : {int{protocol}, 0, 0, int{command}, static_cast<int>(body.size())}) {
    const std::unique_ptr<unsigned char[]> bytes(PXUtils::intToBytes(word));
    frame.append(bytes.get(), bytes.get() + kWordSize);
  }
  return frame + body;
}

ServerAnswer RequestBase::sendRequest(const std::string& server, int port, _REQUEST_COMMAND command,
                                      _PROTOCOL_VERSION protocol, const std::string& body) {
  SdkLog(MaskSecrets(body));
  ServerAnswer answer;
  answer.status =
      https_post(generateUrl(server, command), port, dataContent(command, protocol, body), answer.body);
  return Logged(std::move(answer));
}

ServerAnswer RequestBase::sendRequest(const std::string& server, int port, _REQUEST_RESTAPI call,
                                      const std::string& token) {
  if (call != kRestUserProfile) {
    SdkLog("RestAPI that don't supported");
    return {};
  }
  ServerAnswer answer;
  // Not `headerPairs_Get`, which keeps its first token: a new activation's profile needs its own.
  const HeaderPairs headers = {{"Content-Type", "application/json; charset=UTF-8"},
                               {"Authorization", "Bearer " + token}};
  answer.status = https_get(generateUrl(server, call), port, headers, answer.body);
  return Logged(std::move(answer));
}
