// The input is read as MessagePack and as JSON, by every reader of the servers' answers.

#include "gateway/gateway_protocol.h"
#include "pendrel/model/log_model.h"
#include "testing/fuzz.h"

namespace {

template <typename Record>
void Read(std::string input) {
  Record().fromJson(input);

  Record record;
  if (!record.unpackb(&input)) return;
  std::string json, packed, packed_again;
  record.toJson(&json);
  record.packb(&packed);
  std::string rest = packed;
  Record copy;
  test_support::Require(
      copy.unpackb(&rest) && rest.empty() && copy.packb(&packed_again) && packed_again == packed,
      "what was read survives being written and read again");
}

}  // namespace

void test_support::Fuzz(const std::string& input) {
  using namespace pendrelLogModel;
  Read<LogCommitRequest>(input);
  Read<LogCommitResponse>(input);
  Read<LogUploadRequest>(input);
  Read<LogUploadResponse>(input);
  Corlix::GatewayProtocol{input};
  Corlix::ParseChunkAnswer(input);
}
