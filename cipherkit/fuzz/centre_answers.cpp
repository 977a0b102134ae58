/*
 * Damages an answer of the key centre as the input says and gives it to the device that asked for
 * it. The input picks one of the exchanges, whose request is made afresh each time. If the device
 * refuses the damaged answer, its storage must be unchanged and the genuine answer must still be
 * accepted. The device lives through all inputs of a process, so each starts from the state the
 * last one left.
 */
#include "forgery.h"

namespace library_test {
namespace {

struct Exchange {
  std::function<Reply()> request;
  std::function<Reply(const Bytes&)> receive;
};

std::vector<Exchange> Exchanges(Device& device) {
  const Bytes acl = device.CreateAcl({1002});
  const auto receive = [&](const Bytes& answer) { return device.Receive(answer); };
  const auto for_application = [&](const char* name) {
    return [&device, name](const Bytes& answer) { return device.ReceiveForApplication(name, answer); };
  };
  return {
      {[&] { return device.ActivationRequest(); }, receive},
      {[&] { return device.ChannelRequest(); }, receive},
      {[&] { return device.SessionKeyRequest("chat"); }, receive},
      {[&] { return device.OrgKeyRequest("org"); }, receive},
      {[&] { return device.CreateKeyRequest({1002}); }, for_application("create_key")},
      {[&device, acl] { return device.ApplyKeyRequest(acl); }, for_application("apply_key")},
      {[&device, acl] { return device.UpdateAclRequest(acl, {}); }, for_application("update_ACL")},
      {[&] { return device.CertRequest(); },
       [&](const Bytes& answer) { return device.Call("lib_so_apply_ECC_key_response", {answer}); }},
  };
}

// Bytes 2 and 3 get the size without the first 4 bytes: a message of 300 gets 296, as 1 and 40.
// Forgery::Of repairs nothing shorter than 4, so the subtraction cannot wrap.
Bytes WithRightLength(const Bytes& message) { return Patched(message, 2, BigEndian(message.size() - 4, 2)); }

}  // namespace
}  // namespace library_test

void test_support::Fuzz(const std::string& input) {
  using namespace library_test;
  static Device& device = ConnectedDevice();
  static const std::vector<Exchange> exchanges = Exchanges(device);

  const Forgery forgery(input);
  const Exchange& exchange = exchanges[forgery.Kind(exchanges.size())];
  const Bytes genuine = device.AnswerTo(exchange.request());
  // Taken after the request is made, so that anything the request itself stores does not count as
  // a change.
  const auto storage = device.Storage();
  if (exchange.receive(forgery.Of(genuine, WithRightLength)).code != 0) {
    Require(device.Storage() == storage, "a refused answer stores nothing");
    Require(exchange.receive(genuine).code == 0, "a refused answer does not spoil the genuine one");
  }
  // The test goes by position, so the activation has to stay first in the list.
  if (&exchange == &exchanges.front()) device.OpenChannel();  // A renewed activation ends the channel.
}
