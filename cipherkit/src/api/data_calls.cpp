#include "api/call.h"
#include "cipherkit/cipherkit.h"

using namespace cipherkit;

namespace {

/// Whether a conversation encryption's block does; logs its arguments when not.
template <typename Block>
bool CheckTalkEncrypt(Call& call, const Block& block) {
  if (UsableWithSession(block)) return true;
  call.Refuse(
      "sessionID_len = %d, sessionID = %p, plain_data_len = %d, p_plain_data = %p, "
      "p_cipher_data_len = %p, p_cipher_data = %p \r\n",
      block.sessionID_len, block.sessionID, block.input_len, block.input, block.output_len, block.output);
  return false;
}

/// Whether a decryption's block does; logs its arguments when not.
template <typename Block>
bool CheckDecrypt(Call& call, const Block& block, bool (*usable)(const Block&) = Usable) {
  if (usable(block)) return true;
  call.Refuse("cipher_data_len = %d, p_cipher_data = %p, p_plain_data_len = %p, p_plain_data = %p \r\n",
              block.input_len, block.input, block.output_len, block.output);
  return false;
}

}  // namespace

int lib_so_talk_data_encrypt(int sessionID_len, const void* sessionID, int plain_data_len,
                             const void* p_plain_data, uint32_t* p_cipher_data_len, void* p_cipher_data,
                             int* err) {
  Call call(__func__, err);
  const TalkBlock block{sessionID_len, sessionID,         plain_data_len,
                        p_plain_data,  p_cipher_data_len, p_cipher_data};
  if (!CheckTalkEncrypt(call, block)) return -1;
  *p_cipher_data_len = 0;
  return call.Run(Command::kTalkEncrypt, block);
}

int lib_so_talk_data_decrypt(int sessionID_len, const void* sessionID, int cipher_data_len,
                             const void* p_cipher_data, uint32_t* p_plain_data_len, void* p_plain_data,
                             int* err) {
  Call call(__func__, err);
  const TalkBlock block{sessionID_len, sessionID,        cipher_data_len,
                        p_cipher_data, p_plain_data_len, p_plain_data};
  if (!CheckDecrypt(call, block)) return -1;
  *p_plain_data_len = 0;
  return call.Run(Command::kTalkDecrypt, block);
}

int lib_so_talk_data_segment_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int plain_data_len,
                                     const void* p_plain_data, uint32_t* p_cipher_data_len,
                                     void* p_cipher_data, int* err) {
  Call call(__func__, err);
  const TalkSegmentBlock block{segment_ID,     segment_total, segment_current,   sessionID_len, sessionID,
                               plain_data_len, p_plain_data,  p_cipher_data_len, p_cipher_data};
  if (!CheckTalkEncrypt(call, block)) return -1;
  *p_cipher_data_len = 0;
  return call.Run(Command::kTalkSegmentEncrypt, block);
}

int lib_so_talk_data_segment_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int cipher_data_len,
                                     const void* p_cipher_data, uint32_t* p_plain_data_len,
                                     void* p_plain_data, int* err) {
  Call call(__func__, err);
  const TalkSegmentBlock block{segment_ID,      segment_total, segment_current,  sessionID_len, sessionID,
                               cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data};
  if (!CheckDecrypt(call, block)) return -1;
  *p_plain_data_len = 0;
  return call.Run(Command::kTalkSegmentDecrypt, block);
}

int lib_so_talk_data_segment_encrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int plain_data_len,
                                        const void* p_plain_data, uint32_t* p_cipher_head_len,
                                        void* p_cipher_head, uint32_t* p_cipher_data_len, void* p_cipher_data,
                                        int* err) {
  Call call(__func__, err);
  const TalkSplitEncryptBlock block{segment_ID,    segment_total,     segment_current, sessionID_len,
                                    sessionID,     plain_data_len,    p_plain_data,    p_cipher_head_len,
                                    p_cipher_head, p_cipher_data_len, p_cipher_data};
  if (!Usable(block)) {
    return call.Refuse(
        "sessionID_len = %d, sessionID = %p, plain_data_len = %d, p_plain_data = %p, "
        "p_cipher_head_len = %p, p_cipher_head = %p, p_cipher_data_len = %p, "
        "p_cipher_data = %p \r\n",
        sessionID_len, sessionID, plain_data_len, p_plain_data, p_cipher_head_len, p_cipher_head,
        p_cipher_data_len, p_cipher_data);
  }
  *p_cipher_data_len = 0;
  return call.Run(Command::kTalkSplitEncrypt, block);
}

int lib_so_talk_data_segment_decrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int cipher_head_len,
                                        const void* p_cipher_head, int cipher_data_len,
                                        const void* p_cipher_data, uint32_t* p_plain_data_len,
                                        void* p_plain_data, int* err) {
  Call call(__func__, err);
  const TalkSplitDecryptBlock block{segment_ID,    segment_total,    segment_current, sessionID_len,
                                    sessionID,     cipher_head_len,  p_cipher_head,   cipher_data_len,
                                    p_cipher_data, p_plain_data_len, p_plain_data};
  if (!Usable(block)) {
    return call.Refuse(
        "cipher_head_len = %d, p_cipher_head = %p, cipher_data_len = %d, p_cipher_data = %p, "
        "p_plain_data_len = %p, p_plain_data = %p \r\n",
        cipher_head_len, p_cipher_head, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data);
  }
  *p_plain_data_len = 0;
  return call.Run(Command::kTalkSplitDecrypt, block);
}

int lib_so_local_data_sync_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int plain_data_len, const void* p_plain_data, uint32_t* p_cipher_data_len,
                                   void* p_cipher_data, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID,   {segment_total},   segment_current, plain_data_len,
                           p_plain_data, p_cipher_data_len, p_cipher_data};
  if (!UsableWithOutput(block)) {
    return call.Refuse(
        "plain_data_len = %d, p_plain_data = %p, p_cipher_data_len = %p, p_cipher_data = %p \r\n",
        plain_data_len, p_plain_data, p_cipher_data_len, p_cipher_data);
  }
  *p_cipher_data_len = 0;
  return call.Run(Command::kLocalEncrypt, block);
}

int lib_so_local_data_sync_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int cipher_data_len, const void* p_cipher_data, uint32_t* p_plain_data_len,
                                   void* p_plain_data, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID,    {segment_total},  segment_current, cipher_data_len,
                           p_cipher_data, p_plain_data_len, p_plain_data};
  if (!CheckDecrypt(call, block, UsableWithOutput)) return -1;
  *p_plain_data_len = 0;
  return call.Run(Command::kLocalDecrypt, block);
}

int lib_so_local_data_stream_sync_encrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int plain_data_len,
                                          const void* p_plain_data, uint32_t* p_cipher_data_len,
                                          void* p_cipher_data, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID,   {segment_flag},    segment_current, plain_data_len,
                           p_plain_data, p_cipher_data_len, p_cipher_data};
  if (!Given(block.output_len, block.output)) {
    return call.Refuse("p_cipher_data_len = %p, p_cipher_data = %p \r\n", p_cipher_data_len, p_cipher_data);
  }
  if (!HasStreamInput(block)) {
    return call.Refuse("plain_data_len = %d, p_plain_data = %p, segment_flag = %d \r\n", plain_data_len,
                       p_plain_data, segment_flag);
  }
  *p_cipher_data_len = 0;
  return call.Run(Command::kLocalStreamEncrypt, block);
}

int lib_so_local_data_stream_sync_decrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int cipher_data_len,
                                          const void* p_cipher_data, uint32_t* p_plain_data_len,
                                          void* p_plain_data, int* err) {
  Call call(__func__, err);
  const SegmentBlock block{segment_ID,    {segment_flag},   segment_current, cipher_data_len,
                           p_cipher_data, p_plain_data_len, p_plain_data};
  if (!Given(block.output_len, block.output)) {
    return call.Refuse("cipher_data_len = %d, p_cipher_data = %p \r\n", cipher_data_len, p_cipher_data);
  }
  if (!HasStreamInput(block)) {
    return call.Refuse("cipher_data_len = %d, cipher_data = %p, segment_flag = %d \r\n", cipher_data_len,
                       p_cipher_data, segment_flag);
  }
  if (cipher_data_len % 16 != 0) {
    return call.Refuse("cipher_data_len = %d, is not times of 16. \r\n", cipher_data_len);
  }
  *p_plain_data_len = 0;
  return call.Run(Command::kLocalStreamDecrypt, block);
}

int lib_so_org_data_sync_encrypt_request(int plain_data_len, const void* p_plain_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* cipher_data_len, void* cipher_data, int* err) {
  Call call(__func__, err);
  const OrgBlock block{tag_len,        p_tag,        TID_len,         TID,
                       plain_data_len, p_plain_data, cipher_data_len, cipher_data};
  if (!UsableWithKeyName(block)) {
    return call.Refuse(
        "plain_data_len = %d, p_plain_data = %p, TID_len = %d, TID = %p, tag_len = %d, "
        "p_tag = %p, cipher_data_len = %p, cipher_data = %p \r\n",
        plain_data_len, p_plain_data, TID_len, TID, tag_len, p_tag, cipher_data_len, cipher_data);
  }
  *cipher_data_len = 0;
  return call.Run(Command::kOrgEncrypt, block);
}

int lib_so_org_data_sync_decrypt_request(int cipher_data_len, const void* p_cipher_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* plain_data_len, void* plain_data, int* err) {
  Call call(__func__, err);
  const OrgBlock block{tag_len,         p_tag,         TID_len,        TID,
                       cipher_data_len, p_cipher_data, plain_data_len, plain_data};
  if (!Usable(block)) {
    return call.Refuse("cipher_data_len = %d, p_cipher_data = %p, plain_data_len = %p, plain_data = %p \r\n",
                       cipher_data_len, p_cipher_data, plain_data_len, plain_data);
  }
  *plain_data_len = 0;
  return call.Run(Command::kOrgDecrypt, block);
}
