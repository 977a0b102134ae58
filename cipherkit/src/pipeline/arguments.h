#pragma once

// The commands of the control thread, and the records in which the handlers take what a frame's block holds.
// Commands of one shape share a record.

#include <cstdint>

#include "cipherkit/host_types.h"
#include "protocol/byte_span.h"

namespace cipherkit {

enum class Command : uint32_t {
  kLogout = 257,
  kDestroy,
  kResourceCheck,
  kSetEmergencyStatus,
  kHash,
  kSign,
  kVerify,
  kGetCert,
  kGetPublicKey,
  kVerifyCert,
  kGenerateMac,
  kVerifyMac,
  kActivationRequest,
  kChannelRequest,
  kOrgKeyRequest,
  kSessionKeyRequest,
  kDownlink,
  kTalkEncrypt,
  kTalkDecrypt,
  kTalkSegmentEncrypt,
  kTalkSegmentDecrypt,
  kLocalEncrypt,
  kLocalDecrypt,
  kLocalEncryptAsync,
  kLocalDecryptAsync,
  kOrgEncryptAsync,
  kOrgDecryptAsync,
  kLocalStreamEncrypt,
  kLocalStreamDecrypt,
  kOrgEncrypt,
  kOrgDecrypt,
  kTalkSplitEncrypt = 290,
  kTalkSplitDecrypt,
  kCreateKeyRequest,
  kCreateKeyAnswer,
  kApplyKeyRequest,
  kApplyKeyAnswer,
  kUpdateAclRequest,
  kUpdateAclAnswer,
  kCertRequest,
  kCertAnswer,
  kHeadGenerate,
  kHeadCheck,
  kHeadExchange,
  kAppEncrypt,
  kAppDecrypt,
  kHeadMatch,
  kAppSign,
  kAppVerify,
  kAppConvertSign,
};

/// A buffer of unknown capacity and the word that gets its length.
struct Output {
  uint32_t* length = nullptr;
  uint8_t* data = nullptr;

  Output() = default;
  Output(uint32_t* length_word, void* buffer) : length(length_word), data(static_cast<uint8_t*>(buffer)) {}

  bool given() const { return length && data; }
  uint8_t* end() const { return data + *length; }
  void Assign(Bytes bytes) const {
    std::memcpy(data, bytes.data, bytes.size);
    *length = bytes.size;
  }
};

/// One piece of an operation whose number of pieces is announced.
struct Segment {
  uint32_t id = 0;
  uint32_t total = 1;
  uint32_t current = 1;
};

struct NoArguments {};

struct ValueArguments {
  uint32_t value;
};

/// One message, certificate, head or signature in, at most one out.
struct MessageArguments {
  Bytes input;
  Output output;
};

struct DestroyArguments {
  uint32_t type;
  Bytes command;
  Output report;
};

struct InfoArguments {
  uint32_t type;
  Bytes info_1, info_2, info_3, info_4;
  Output output;
};

struct DownlinkArguments {
  Bytes message;
  uint32_t* message_type;
  Output destroy_report;
};

struct HashArguments {
  Bytes data;
  uint32_t hash_len;
  uint8_t* hash;
};

struct VerifyArguments {
  Segment segment;
  Bytes data;
  Bytes proof;
  Bytes public_key;
};

struct DataArguments {
  Segment segment;
  Bytes key_name;  // The session ID or the cipher head, where the command takes one.
  Bytes input;
  Output output;
  Output head_output;
};

struct StreamArguments {
  uint32_t id;
  uint32_t flag;
  uint32_t current;
  Bytes input;
  Output output;
};

struct OrgArguments {
  Bytes tag;
  Bytes tid;
  Bytes input;
  Output output;
};

struct AclArguments {
  uint32_t authorization_tag;
  Bytes subject;  // The application's ID for a new ACL, else the old ACL.
  Bytes hseq;
  int receiver_count;
  const acl_receiver* receivers;
  Output output;
};

struct HeadArguments {
  Bytes head;
  uint32_t type;
  Bytes related_info;
  Output output;
};

struct HeadCheckArguments {
  Bytes head;
  uint32_t* type;
};

}  // namespace cipherkit
