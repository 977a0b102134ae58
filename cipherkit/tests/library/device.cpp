/*
 * Drives the library through lines of text and turns the answers into Reply values. The helpers
 * build the argument words of one exported call, with output buffers sized to match, and hand them
 * to Call, which passes the line to a child program, a forked child or Execute in this process.
 * AnswerTo carries a request to the centre, and a further call feeds the answer to the library;
 * Activate, OpenChannel and the Fetch methods combine these steps. Stop ends the process that
 * runs, and Restart starts a new one over the same storage.
 */
#include "device.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <filesystem>
#include <sstream>

#include "../host/folder_host.h"
#include "base/base64.h"
#include "testing/paths.h"

namespace library_test {
namespace {

constexpr size_t kReportSize = 52;

Arg Receivers(const std::vector<uint64_t>& uids) {
  Bytes array;
  for (uint64_t uid : uids) array = Join({array, ImageOf(acl_receiver{std::stoull(kTenant), uid})});
  return Address(array);
}

size_t LargestHead(int type, const Bytes& info) {
  // Type 3 takes 112 bytes whatever the info, type 1 with 10 bytes of info takes 121. A type
  // outside 1 to 5 gets a single byte.
  const size_t sizes[] = {info.size() + 111, 544, 112, info.size() + 115, info.size() + 127};
  return type >= 1 && type <= 5 ? sizes[type - 1] : 1;
}

}  // namespace

Arg Info(const std::vector<std::string>& pairs) {
  std::string list;
  // Hex keeps spaces and commas in a text from splitting the word: {"ab"} becomes "r6162,", and {}
  // a bare r, which means four empty entries.
  for (const std::string& pair : pairs) list += ToHex(FromText(pair)) + ",";
  return {'r', list};
}

Bytes Reply::value() const {
  if (code != 0) throw std::runtime_error("the call failed with " + std::to_string(code));
  if (outputs.empty()) return {};
  // An output that overruns its capacity comes back as a length without bytes, such as "40:", and
  // fails here. A last output of kind w with a nonzero word would fail too, so value() suits calls
  // that end in a buffer.
  EXPECT_LE(lengths.back(), static_cast<int>(outputs.back().size())) << "more than was promised";
  return outputs.back();
}

Device::Device(keycentre::KeyCentre& centre, std::string user, Place place)
    : uid(std::move(user)), number("device-" + uid), centre_(centre), store_(folder.path().value()) {
  if (place == kThisProcess) {
    test_host::StartLibrary(store_);
  } else {
    Restart();
  }
}

// Works on the storage in the folder of other, while its own folder stays empty; Storage,
// SetFailing and Log are to be called on other.
Device::Device(keycentre::KeyCentre& centre, const Device& other)
    : uid(other.uid), number(other.number), centre_(centre), store_(other.store_) {
  Restart();
}

Device::Device(keycentre::KeyCentre& centre, const Device& parent, Forked)
    : uid(parent.uid), number(parent.number), centre_(centre), store_(parent.store_) {
  int to_child[2], from_child[2];
  // Close-on-exec keeps these ends out of programs started later, which would otherwise hold the
  // pipe open and hide the end of input from the child.
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  forked_ = fork();
  if (forked_ == 0) {
    // Ends a child that hangs, so that the parent does not wait for its answer forever.
    alarm(60);
    // Without this the child would hold a writer of its own input and never see the end of it.
    close(to_child[1]);
    close(from_child[0]);
    test_host::StartLibrary(store_);
    FILE* const lines = fdopen(to_child[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t length; (length = getline(&line, &capacity, lines)) > 0;) {
      const std::string answer =
          test_host::Execute(std::string(line, static_cast<size_t>(length) - 1)) + "\n";
      if (write(from_child[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
    }
    // Leaves out the destructors and exit handlers copied from the parent, which belong to the
    // parent's test run.
    _exit(0);
  }
  close(to_child[0]);
  close(from_child[1]);
  to_fork_ = to_child[1];
  from_fork_ = fdopen(from_child[0], "r");
  if (forked_ < 0) throw std::runtime_error("fork");
  Call("lib_so_cal_hash", {Bytes{1}, 1, Arg('b', "1")});  // Returns once storage has been read.
}

Device::~Device() { Stop(); }

void Device::Stop() {
  if (forked_ > 0) {
    // The end of input finishes the child's loop, so it exits with 0; a child ended by a signal
    // counts as -1 below.
    close(std::exchange(to_fork_, -1));
    fclose(std::exchange(from_fork_, nullptr));
    int status = 0;
    EXPECT_EQ(
        waitpid(std::exchange(forked_, -1), &status, 0) > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1,
        0);
  }
  if (!process_) return;
  process_->CloseInput();
  // After Kill the expected status is 128 + 9 = 137. The flag is cleared with it, so the next
  // process has to end with 0 again.
  EXPECT_EQ(process_->Wait(), killed_.exchange(false) ? 128 + SIGKILL : 0);
  process_.reset();
}

void Device::Kill() {
  killed_ = true;
  ::kill(process_->pid(), SIGKILL);
}

void Device::Restart() {
  Stop();
  process_.emplace(std::vector<std::string>{test_support::TestBinPath("cipherkit_test_device"), store_,
                                            ToHex(centre_.authority_public_key())});
  Call("lib_so_cal_hash", {Bytes{1}, 1, Arg('b', "1")});  // Returns once storage has been read.
  // Drops the reports of the start, so that a test sees only later ones.
  Reports();
}

std::string Device::FromFork(const std::string& line) {
  const std::string sent = line + "\n";
  // This text and the one below have no leading number, which makes Call throw.
  if (write(to_fork_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return "the child died";
  char* answer = nullptr;
  size_t capacity = 0;
  const ssize_t length = getline(&answer, &capacity, from_fork_);
  const std::string text =
      length > 0 ? std::string(answer, static_cast<size_t>(length) - 1) : "the child died";
  free(answer);
  return text;
}

Reply Device::Call(const std::string& name, const std::vector<Arg>& arguments) {
  std::string line = name;
  for (const Arg& argument : arguments) line += " " + argument.word;
  if (process_) process_->WriteLine(line);
  std::istringstream answer(process_      ? process_->ReadLine().value_or("the device died")
                            : forked_ > 0 ? FromFork(line)
                                          : test_host::Execute(line));
  Reply reply;
  if (!(answer >> reply.code)) throw std::runtime_error(answer.str() + ": " + line.substr(0, 2000));
  for (std::string output; answer >> output;) {
    // Reading stops at the colon: "2:0102" gives the length 2 and two bytes, "40:" the length 40
    // and none.
    reply.lengths.push_back(static_cast<int>(std::stoul(output)));
    reply.outputs.push_back(FromHex(output.substr(output.find(':') + 1)));
  }
  return reply;
}

Bytes Device::AnswerTo(const Reply& request) {
  const keycentre::Reply reply = centre_.Answer(request.value());
  if (reply.code != 0) throw std::runtime_error("the centre says " + std::to_string(reply.code));
  return reply.message;
}

Reply Device::Receive(const Bytes& message) {
  return Call("lib_so_receive_downlink_msg", {message, kWord, Out(kReportSize)});
}

Reply Device::ActivationRequest() {
  return Call("lib_so_get_uplink_msg", {1, Info({uid, number, "hello", kTenant}), Out(5 + 303)});
}

Reply Device::ChannelRequest() { return Call("lib_so_get_uplink_msg", {3, Info({}), Out(696)}); }

Reply Device::SessionKeyRequest(const std::string& session) {
  return Call("lib_so_get_uplink_msg", {7, Info({session}), Out(session.size() + 63)});
}

Reply Device::OrgKeyRequest(const std::string& tag) {
  return Call("lib_so_get_uplink_msg", {5, Info({tag, kTenant}), Out(tag.size() + 75)});
}

Reply Device::CertRequest() { return Call("lib_so_apply_ECC_key_request", {Out(56)}); }

Reply Device::CreateKeyRequest(const std::vector<uint64_t>& receivers) {
  // The capacity counts 3 for "app", 5 for "notes" and 16 for each receiver: two receivers make 3
  // + 5 + 32 + 88 = 128.
  return Call("lib_so_third_app_create_key_uplink_msg",
              {1, Info({"app", "notes"}), static_cast<int>(receivers.size()), Receivers(receivers),
               Out(3 + 5 + 16 * receivers.size() + 88)});
}

Reply Device::ApplyKeyRequest(const Bytes& acl) {
  return Call("lib_so_third_app_apply_key_uplink_msg", {Info({ToText(acl)}), Out(acl.size() + 48)});
}

Reply Device::UpdateAclRequest(const Bytes& acl, const std::vector<uint64_t>& receivers) {
  return Call("lib_so_third_app_update_ACL_uplink_msg",
              {acl, 1, Info({"newer"}), static_cast<int>(receivers.size()), Receivers(receivers),
               Out(acl.size() + 5 + 16 * receivers.size() + 83)});
}

Reply Device::ReceiveForApplication(const std::string& exchange, const Bytes& answer) {
  return Call("lib_so_third_app_" + exchange + "_downlink_msg", {answer, Out(answer.size())});
}

// Activation comes before the channel, and either throws on a refusal. Returning the device lets a
// test chain the next call.
Device& Device::Connect() {
  Activate();
  OpenChannel();
  return *this;
}

void Device::FetchSessionKey(const std::string& session) {
  Receive(AnswerTo(SessionKeyRequest(session))).value();
}

void Device::FetchCertificates() { Call("lib_so_apply_ECC_key_response", {AnswerTo(CertRequest())}).value(); }

// Only creates the ACL; its key has to be fetched with FetchApplicationKey before a head can be
// made for it.
Bytes Device::CreateAcl(const std::vector<uint64_t>& receivers) {
  return ReceiveForApplication("create_key", AnswerTo(CreateKeyRequest(receivers))).value();
}

void Device::FetchApplicationKey(const Bytes& acl) {
  ReceiveForApplication("apply_key", AnswerTo(ApplyKeyRequest(acl))).value();
}

Reply Device::TalkEncrypt(const std::string& session, const Bytes& plain) {
  return Call("lib_so_talk_data_encrypt", {session, plain, Out(plain.size() + session.size() + 211)});
}

Reply Device::TalkDecrypt(const Bytes& cipher) {
  return Call("lib_so_talk_data_decrypt", {Bytes(), cipher, Out(cipher.size())});
}

// The default piece, 1 of 1, is the whole data in one call. Data in several pieces keeps one id
// and total while current counts up from 1.
Reply Device::LocalEncrypt(const Bytes& plain, Piece piece) {
  return Call("lib_so_local_data_sync_encrypt",
              {piece.id, piece.total, piece.current, plain, Out(plain.size() + 224)});
}

Reply Device::LocalDecrypt(const Bytes& cipher, Piece piece) {
  return Call("lib_so_local_data_sync_decrypt",
              {piece.id, piece.total, piece.current, cipher, Out(cipher.size())});
}

Reply Device::OrgEncrypt(const std::string& tag, const Bytes& plain) {
  return Call("lib_so_org_data_sync_encrypt_request",
              {plain, tag, kTenant, Out(plain.size() + tag.size() + 223)});
}

Reply Device::OrgDecrypt(const Bytes& cipher) {
  return Call("lib_so_org_data_sync_decrypt_request", {cipher, Bytes(), Bytes(), Out(cipher.size())});
}

Reply Device::MakeHead(int type, const Bytes& info) {
  return Call("lib_so_third_cipher_head_generate", {type, info, Out(LargestHead(type, info))});
}

Reply Device::ExchangeHead(const Bytes& head, int type, const Bytes& info) {
  return Call("lib_so_third_app_cipher_head_exchange",
              {head, Bytes(), type, info, Out(LargestHead(type, info))});
}

Reply Device::AppEncrypt(const Bytes& head, const Bytes& plain, Piece piece) {
  return Call("lib_so_third_app_Data_Encrypt",
              {head, piece.id, piece.total, piece.current, plain, Out(plain.size() + 96)});
}

Reply Device::AppDecrypt(const Bytes& head, const Bytes& cipher, Piece piece) {
  return Call("lib_so_third_app_Data_Decrypt",
              {head, piece.id, piece.total, piece.current, cipher, Out(cipher.size())});
}

Reply Device::AppSign(const Bytes& data, Piece piece) {
  return Call("lib_so_third_app_generate_application_sign",
              {piece.id, piece.total, piece.current, data, Out(452)});
}

Reply Device::AppVerify(const Bytes& data, const Bytes& signature, Piece piece) {
  return Call("lib_so_third_app_verify_application_sign",
              {piece.id, piece.total, piece.current, data, signature});
}

Reply Device::Certificate(int type) {
  return Call("lib_so_get_cert", {type, Info({uid, kTenant}), Out(type == 3 ? 152 : 316)});
}

int Device::Check(int type, const std::vector<std::string>& pairs) {
  return Call("lib_so_resource_status_check", {type, Info(pairs)}).code;
}

int Device::State() {
  // Sends one zero byte and reads the state from the refusal: -574 gives 3. For a code that is not
  // listed, success included, at() throws.
  const std::map<int, int> states = {{-511, 1}, {-512, 2}, {-574, 3}, {-510, 4}};
  return states.at(OrgDecrypt({0}).code);
}

std::map<std::string, std::string> Device::Storage() const {
  std::map<std::string, std::string> texts;
  for (const std::string medium : {"secure", "files"}) {
    for (const auto& file : std::filesystem::directory_iterator(folder.Path(medium).value())) {
      const std::string name = medium + "/" + file.path().filename().string();
      texts[name] = folder.Read(name);
    }
  }
  return texts;
}

Bytes Device::StoredRecord(const std::string& name) const {
  std::string record;
  // Records are stored as Base64 text; at() throws when there is no such record.
  EXPECT_TRUE(base::Base64Decode(Storage().at(name), &record)) << name;
  return FromText(record);
}

void Device::SetFailing(const std::string& callback, bool failing) {
  // An empty file is enough, as the callbacks look only for its existence. Clearing a failure
  // writes the file first and then removes it.
  const std::string marker = folder.Write("fail-" + callback, "").value();
  if (!failing) std::filesystem::remove(marker);
}

std::string Device::Log() {
  // Lines arrive in order, so all are there once this refusal's line is.
  static int marker = 1000;
  // A new number in each call keeps the line of an earlier Log from matching: the first looks for
  // 1001, the next for 1002.
  Call("lib_so_encrypt_protocal_version_sellect", {++marker});
  const std::string line = "sellect = " + std::to_string(marker);
  std::string log;
  EXPECT_TRUE(test_support::WaitUntil([&] {
    log = folder.Read("log");
    return log.find(line) != std::string::npos;
  }));
  return log;
}

Bytes BigEndian(uint64_t value, size_t size) {
  Bytes bytes(size);
  // Fills from the last byte: 1002 in 4 bytes is 00 00 03 EA. Higher bytes that do not fit are
  // dropped.
  for (; size > 0; value >>= 8) bytes[--size] = static_cast<uint8_t>(value);
  return bytes;
}

Bytes WithCrc(const Bytes& bytes) {
  // Appends the complement of what crc32 returns, high byte first; for no bytes that is FF FF FF
  // FF. Where uLong has 64 bits the complement also sets the upper half, which BigEndian drops.
  return Join({bytes, BigEndian(~crc32(0, bytes.data(), static_cast<uInt>(bytes.size())), 4)});
}

}  // namespace library_test
