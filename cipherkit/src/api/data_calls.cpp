#include "api/call.h"
#include "cipherkit/cipherkit.h"

using namespace cipherkit;

namespace {

constexpr uint32_t kLastOfStream = 3;

/// Whether a conversation encryption's arguments do; logs them when not.
bool CheckTalkEncrypt(Call& call, int sessionID_len, const void* sessionID, int plain_data_len,
                      const void* p_plain_data, const uint32_t* p_cipher_data_len,
                      const void* p_cipher_data) {
  if (Given(sessionID_len, sessionID) && Given(plain_data_len, p_plain_data) && p_cipher_data_len &&
      p_cipher_data) {
    return true;
  }
  call.Refuse(
      "sessionID_len = %d, sessionID = %p, plain_data_len = %d, p_plain_data = %p, "
      "p_cipher_data_len = %p, p_cipher_data = %p \r\n",
      sessionID_len, sessionID, plain_data_len, p_plain_data, p_cipher_data_len, p_cipher_data);
  return false;
}

/// Whether a decryption's arguments do; logs them when not.
bool CheckDecrypt(Call& call, int cipher_data_len, const void* p_cipher_data,
                  const uint32_t* p_plain_data_len, const void* p_plain_data) {
  if (Given(cipher_data_len, p_cipher_data) && p_plain_data_len && p_plain_data) return true;
  call.Refuse("cipher_data_len = %d, p_cipher_data = %p, p_plain_data_len = %p, p_plain_data = %p \r\n",
              cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data);
  return false;
}

bool IsStreamInput(uint32_t flag, int length, const void* data) {
  return Given(length, data) || (flag == kLastOfStream && length == 0);
}

}  // namespace

int lib_so_talk_data_encrypt(int sessionID_len, const void* sessionID, int plain_data_len,
                             const void* p_plain_data, uint32_t* p_cipher_data_len, void* p_cipher_data,
                             int* err) {
  Call call(__func__, err);
  if (!CheckTalkEncrypt(call, sessionID_len, sessionID, plain_data_len, p_plain_data, p_cipher_data_len,
                        p_cipher_data)) {
    return -1;
  }
  return call.Run(Command::kTalkEncrypt, TalkBlock{sessionID_len, sessionID, plain_data_len, p_plain_data,
                                                   Zeroed(p_cipher_data_len), p_cipher_data});
}

int lib_so_talk_data_decrypt(int sessionID_len, const void* sessionID, int cipher_data_len,
                             const void* p_cipher_data, uint32_t* p_plain_data_len, void* p_plain_data,
                             int* err) {
  Call call(__func__, err);
  if (!CheckDecrypt(call, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data)) return -1;
  return call.Run(Command::kTalkDecrypt, TalkBlock{sessionID_len, sessionID, cipher_data_len, p_cipher_data,
                                                   Zeroed(p_plain_data_len), p_plain_data});
}

int lib_so_talk_data_segment_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int plain_data_len,
                                     const void* p_plain_data, uint32_t* p_cipher_data_len,
                                     void* p_cipher_data, int* err) {
  Call call(__func__, err);
  if (!CheckTalkEncrypt(call, sessionID_len, sessionID, plain_data_len, p_plain_data, p_cipher_data_len,
                        p_cipher_data)) {
    return -1;
  }
  return call.Run(Command::kTalkSegmentEncrypt,
                  TalkSegmentBlock{segment_ID, segment_total, segment_current, sessionID_len, sessionID,
                                   plain_data_len, p_plain_data, Zeroed(p_cipher_data_len), p_cipher_data});
}

int lib_so_talk_data_segment_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                     int sessionID_len, const void* sessionID, int cipher_data_len,
                                     const void* p_cipher_data, uint32_t* p_plain_data_len,
                                     void* p_plain_data, int* err) {
  Call call(__func__, err);
  if (!CheckDecrypt(call, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data)) return -1;
  return call.Run(Command::kTalkSegmentDecrypt,
                  TalkSegmentBlock{segment_ID, segment_total, segment_current, sessionID_len, sessionID,
                                   cipher_data_len, p_cipher_data, Zeroed(p_plain_data_len), p_plain_data});
}

int lib_so_talk_data_segment_encrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int plain_data_len,
                                        const void* p_plain_data, uint32_t* p_cipher_head_len,
                                        void* p_cipher_head, uint32_t* p_cipher_data_len, void* p_cipher_data,
                                        int* err) {
  Call call(__func__, err);
  if (!Given(sessionID_len, sessionID) || !Given(plain_data_len, p_plain_data) || !p_cipher_head_len ||
      !p_cipher_head || !p_cipher_data_len || !p_cipher_data) {
    return call.Refuse(
        "sessionID_len = %d, sessionID = %p, plain_data_len = %d, p_plain_data = %p, "
        "p_cipher_head_len = %p, p_cipher_head = %p, p_cipher_data_len = %p, "
        "p_cipher_data = %p \r\n",
        sessionID_len, sessionID, plain_data_len, p_plain_data, p_cipher_head_len, p_cipher_head,
        p_cipher_data_len, p_cipher_data);
  }
  return call.Run(Command::kTalkSplitEncrypt,
                  TalkSplitEncryptBlock{segment_ID, segment_total, segment_current, sessionID_len, sessionID,
                                        plain_data_len, p_plain_data, p_cipher_head_len, p_cipher_head,
                                        Zeroed(p_cipher_data_len), p_cipher_data});
}

int lib_so_talk_data_segment_decrypt_V2(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                        int sessionID_len, const void* sessionID, int cipher_head_len,
                                        const void* p_cipher_head, int cipher_data_len,
                                        const void* p_cipher_data, uint32_t* p_plain_data_len,
                                        void* p_plain_data, int* err) {
  Call call(__func__, err);
  if (!Given(cipher_head_len, p_cipher_head) || !Given(cipher_data_len, p_cipher_data) || !p_plain_data_len ||
      !p_plain_data) {
    return call.Refuse(
        "cipher_head_len = %d, p_cipher_head = %p, cipher_data_len = %d, p_cipher_data = %p, "
        "p_plain_data_len = %p, p_plain_data = %p \r\n",
        cipher_head_len, p_cipher_head, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data);
  }
  return call.Run(Command::kTalkSplitDecrypt,
                  TalkSplitDecryptBlock{segment_ID, segment_total, segment_current, sessionID_len, sessionID,
                                        cipher_head_len, p_cipher_head, cipher_data_len, p_cipher_data,
                                        Zeroed(p_plain_data_len), p_plain_data});
}

int lib_so_local_data_sync_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int plain_data_len, const void* p_plain_data, uint32_t* p_cipher_data_len,
                                   void* p_cipher_data, int* err) {
  Call call(__func__, err);
  if (!Given(plain_data_len, p_plain_data) || !p_cipher_data_len || !p_cipher_data) {
    return call.Refuse(
        "plain_data_len = %d, p_plain_data = %p, p_cipher_data_len = %p, p_cipher_data = %p \r\n",
        plain_data_len, p_plain_data, p_cipher_data_len, p_cipher_data);
  }
  return call.Run(Command::kLocalEncrypt, SegmentBlock{segment_ID,
                                                       {segment_total},
                                                       segment_current,
                                                       plain_data_len,
                                                       p_plain_data,
                                                       Zeroed(p_cipher_data_len),
                                                       p_cipher_data});
}

int lib_so_local_data_sync_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int cipher_data_len, const void* p_cipher_data, uint32_t* p_plain_data_len,
                                   void* p_plain_data, int* err) {
  Call call(__func__, err);
  if (!CheckDecrypt(call, cipher_data_len, p_cipher_data, p_plain_data_len, p_plain_data)) return -1;
  return call.Run(Command::kLocalDecrypt, SegmentBlock{segment_ID,
                                                       {segment_total},
                                                       segment_current,
                                                       cipher_data_len,
                                                       p_cipher_data,
                                                       Zeroed(p_plain_data_len),
                                                       p_plain_data});
}

int lib_so_local_data_stream_sync_encrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int plain_data_len,
                                          const void* p_plain_data, uint32_t* p_cipher_data_len,
                                          void* p_cipher_data, int* err) {
  Call call(__func__, err);
  if (!p_cipher_data_len || !p_cipher_data) {
    return call.Refuse("p_cipher_data_len = %p, p_cipher_data = %p \r\n", p_cipher_data_len, p_cipher_data);
  }
  if (!IsStreamInput(segment_flag, plain_data_len, p_plain_data)) {
    return call.Refuse("plain_data_len = %d, p_plain_data = %p, segment_flag = %d \r\n", plain_data_len,
                       p_plain_data, segment_flag);
  }
  return call.Run(Command::kLocalStreamEncrypt, SegmentBlock{segment_ID,
                                                             {segment_flag},
                                                             segment_current,
                                                             plain_data_len,
                                                             p_plain_data,
                                                             Zeroed(p_cipher_data_len),
                                                             p_cipher_data});
}

int lib_so_local_data_stream_sync_decrypt(uint32_t segment_ID, uint32_t segment_flag,
                                          uint32_t segment_current, int cipher_data_len,
                                          const void* p_cipher_data, uint32_t* p_plain_data_len,
                                          void* p_plain_data, int* err) {
  Call call(__func__, err);
  if (!p_plain_data_len || !p_plain_data) {
    return call.Refuse("cipher_data_len = %d, p_cipher_data = %p \r\n", cipher_data_len, p_cipher_data);
  }
  if (!IsStreamInput(segment_flag, cipher_data_len, p_cipher_data)) {
    return call.Refuse("cipher_data_len = %d, cipher_data = %p, segment_flag = %d \r\n", cipher_data_len,
                       p_cipher_data, segment_flag);
  }
  if (cipher_data_len % 16 != 0) {
    return call.Refuse("cipher_data_len = %d, is not times of 16. \r\n", cipher_data_len);
  }
  return call.Run(Command::kLocalStreamDecrypt, SegmentBlock{segment_ID,
                                                             {segment_flag},
                                                             segment_current,
                                                             cipher_data_len,
                                                             p_cipher_data,
                                                             Zeroed(p_plain_data_len),
                                                             p_plain_data});
}

int lib_so_org_data_sync_encrypt_request(int plain_data_len, const void* p_plain_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* cipher_data_len, void* cipher_data, int* err) {
  Call call(__func__, err);
  if (!Given(plain_data_len, p_plain_data) || !Given(tag_len, p_tag) || !Given(TID_len, TID) ||
      !cipher_data_len || !cipher_data) {
    return call.Refuse(
        "plain_data_len = %d, p_plain_data = %p, TID_len = %d, TID = %p, tag_len = %d, "
        "p_tag = %p, cipher_data_len = %p, cipher_data = %p \r\n",
        plain_data_len, p_plain_data, TID_len, TID, tag_len, p_tag, cipher_data_len, cipher_data);
  }
  return call.Run(Command::kOrgEncrypt, OrgBlock{tag_len, p_tag, TID_len, TID, plain_data_len, p_plain_data,
                                                 Zeroed(cipher_data_len), cipher_data});
}

int lib_so_org_data_sync_decrypt_request(int cipher_data_len, const void* p_cipher_data, int tag_len,
                                         const void* p_tag, int TID_len, const void* TID,
                                         uint32_t* plain_data_len, void* plain_data, int* err) {
  Call call(__func__, err);
  if (!Given(cipher_data_len, p_cipher_data) || !plain_data_len || !plain_data) {
    return call.Refuse("cipher_data_len = %d, p_cipher_data = %p, plain_data_len = %p, plain_data = %p \r\n",
                       cipher_data_len, p_cipher_data, plain_data_len, plain_data);
  }
  return call.Run(Command::kOrgDecrypt, OrgBlock{tag_len, p_tag, TID_len, TID, cipher_data_len, p_cipher_data,
                                                 Zeroed(plain_data_len), plain_data});
}
