#pragma once

// A device that the tests drive through the library's exported calls. Every output buffer has the
// size that the public header promises to be enough.

#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <optional>

#include "../oracles/test_bytes.h"
#include "keycentre/key_centre.h"
#include "testing/temp_dir.h"

namespace library_test {

using namespace test_bytes;

inline const std::string kTenant = "77";

/// One argument of a call, or the two that make up a buffer; see folder_host.h.
struct Arg {
  Arg(int64_t number) : word("n" + std::to_string(number)) {}
  Arg(const Bytes& input) : word("i" + ToHex(input)) {}
  Arg(const std::string& text) : Arg(FromText(text)) {}
  Arg(char kind, const std::string& rest) : word(kind + rest) {}
  std::string word;
};
inline Arg Out(size_t capacity) { return {'o', std::to_string(capacity)}; }
inline Arg Address(const Bytes& bytes) { return {'p', ToHex(bytes)}; }
Arg Info(const std::vector<std::string>& pairs);
inline const Arg kWord{'w', ""};
inline const Arg kLocalCallback{'l', "ocal"};
inline const Arg kOrgCallback{'o', "rg"};

struct Reply {
  int code = 0;
  std::vector<int> lengths;
  std::vector<Bytes> outputs;

  /// The last output of a call that has to have succeeded; throws otherwise.
  Bytes value() const;
};

struct Piece {
  uint32_t id = 0, total = 1, current = 1;
};

class Device {
 public:
  /// A device in the test's own process cannot be restarted, and there can be only one.
  enum Place { kOwnProcess, kThisProcess };

  Device(keycentre::KeyCentre& centre, std::string uid, Place place = kOwnProcess);
  /// A second process of `other`'s device, over the same storage, as two programs of one host are.
  Device(keycentre::KeyCentre& centre, const Device& other);
  /// A forked child of this process, where `parent` runs, that starts the library anew over the same storage.
  struct Forked {};
  Device(keycentre::KeyCentre& centre, const Device& parent, Forked);
  ~Device();

  Reply Call(const std::string& name, const std::vector<Arg>& arguments = {});
  void Restart();
  /// Sends SIGKILL to the process, wherever it is; safe from another thread while a call waits. Calls then
  /// throw until Restart.
  void Kill();

  /// Carries a request to the centre; throws when either refuses.
  Bytes AnswerTo(const Reply& request);
  Reply Receive(const Bytes& message);

  Reply ActivationRequest();
  Reply ChannelRequest();
  Reply SessionKeyRequest(const std::string& session);
  Reply OrgKeyRequest(const std::string& tag);
  Reply CertRequest();
  /// Tag 1; `receivers` are UIDs of kTenant.
  Reply CreateKeyRequest(const std::vector<uint64_t>& receivers);
  Reply ApplyKeyRequest(const Bytes& acl);
  Reply UpdateAclRequest(const Bytes& acl, const std::vector<uint64_t>& receivers);
  /// `exchange` is "create_key", "apply_key" or "update_ACL".
  Reply ReceiveForApplication(const std::string& exchange, const Bytes& answer);

  // Whole exchanges with the centre, which have to succeed.
  void Activate() { Receive(AnswerTo(ActivationRequest())).value(); }
  void OpenChannel() { Receive(AnswerTo(ChannelRequest())).value(); }
  Device& Connect();
  void FetchSessionKey(const std::string& session);
  void FetchOrgKey(const std::string& tag) { Receive(AnswerTo(OrgKeyRequest(tag))).value(); }
  void FetchCertificates();
  Bytes CreateAcl(const std::vector<uint64_t>& receivers);
  void FetchApplicationKey(const Bytes& acl);

  Reply TalkEncrypt(const std::string& session, const Bytes& plain);
  Reply TalkDecrypt(const Bytes& cipher);
  Reply LocalEncrypt(const Bytes& plain, Piece piece = {});
  Reply LocalDecrypt(const Bytes& cipher, Piece piece = {});
  Reply OrgEncrypt(const std::string& tag, const Bytes& plain);
  Reply OrgDecrypt(const Bytes& cipher);
  Reply MakeHead(int type, const Bytes& info = {});
  Reply ExchangeHead(const Bytes& head, int type, const Bytes& info = {});
  Reply AppEncrypt(const Bytes& head, const Bytes& plain, Piece piece = {});
  Reply AppDecrypt(const Bytes& head, const Bytes& cipher, Piece piece = {});
  Reply AppSign(const Bytes& data, Piece piece = {});
  Reply AppVerify(const Bytes& data, const Bytes& signature, Piece piece = {});
  Reply Certificate(int type);

  int Check(int type, const std::vector<std::string>& pairs = {});
  int CheckIdentity() { return Check(1, {uid, number, "info", kTenant}); }
  /// 1 to 4, as the refusal of a call that needs a channel shows it.
  int State();
  /// What the status callback has been told since the last look.
  std::vector<int> Reports() { return Call("reports").lengths; }

  /// All stored texts, by "secure/NAME" or "files/NAME".
  std::map<std::string, std::string> Storage() const;
  Bytes StoredRecord(const std::string& name) const;
  /// `callback` is "read-secure", "write-files" and so on.
  void SetFailing(const std::string& callback, bool failing);
  /// Everything logged so far.
  std::string Log();

  std::string uid;
  std::string number;
  const test_support::TempDir folder;

 private:
  void Stop();
  std::string FromFork(const std::string& line);

  keycentre::KeyCentre& centre_;
  const std::string store_;
  std::optional<test_support::ChildProcess> process_;
  pid_t forked_ = -1;
  int to_fork_ = -1;
  FILE* from_fork_ = nullptr;
  std::atomic<bool> killed_ = false;
};

Bytes BigEndian(uint64_t value, size_t size);
/// The bytes followed by their CRC, as zlib computes it.
Bytes WithCrc(const Bytes& bytes);
inline Bytes Resealed(const Bytes& bytes) { return WithCrc(Slice(bytes, 0, bytes.size() - 4)); }
inline Bytes From(const Bytes& bytes, size_t at) { return Slice(bytes, at, bytes.size() - at); }
inline Bytes Tail(const Bytes& bytes, size_t size) { return From(bytes, bytes.size() - size); }

/// A centre and two users, each on a device that has not been activated yet.
class TwoDevices : public testing::Test {
 protected:
  keycentre::KeyCentre centre;
  Device alice{centre, "1001"};
  Device bob{centre, "1002"};
  const Bytes plain = Pattern(100);
};

}  // namespace library_test
