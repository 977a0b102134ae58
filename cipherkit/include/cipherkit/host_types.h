#pragma once

/// The callbacks that a host implements and the records that it passes.

#include <cstdint>

/// Storage callbacks run on the control thread and have succeeded when both the result and `*err`
/// (preset to 0) are 0. Names are zero-terminated and free of path characters; `name_len` counts
/// the zero for key files only. Data is Base64 text.
using storage_write_callback = int (*)(int name_len, const char* name, int data_len, const char* data,
                                       int* err);
/// `*data_len` holds the capacity of `data` on entry and the characters delivered on return.
using storage_read_callback = int (*)(int name_len, const char* name, int* data_len, char* data, int* err);

struct storage_callbacks {
  /// Secure storage holds "KVR_key_info", whose keys open all others and are not encrypted:
  /// protecting it is the host's job.
  storage_write_callback callback_write_info_to_storage;
  storage_read_callback callback_read_info_from_storage;
  /// The file system holds "KVR_channel_info" and one encrypted file for each key.
  storage_write_callback callback_write_info_to_file_system;
  storage_read_callback callback_read_info_from_file_system;
};

/// Told, on the control thread, that the device is destroyed (-510), not activated (-511) or
/// without a channel (-512); the last two at most once in two seconds each.
using status_report_callback = void (*)(int status);

/// Completion callbacks run on the callback thread, once for every accepted request. Their buffers
/// are gone when they return, and a slow one delays every other caller.
using data_result_callback = void (*)(uint64_t context, uint32_t segment_ID, uint32_t segment_total,
                                      uint32_t segment_current, uint32_t output_len, const uint8_t* output,
                                      int result);
using org_data_result_callback = void (*)(uint64_t context, uint32_t output_len, const uint8_t* output,
                                          uint32_t tag_len, const uint8_t* tag, uint32_t TID_len,
                                          const uint8_t* TID, int result);

/// Up to four identifiers; each call says which it reads. A UID (user) or TID (tenant) is the
/// decimal text of a 64-bit number, without a terminating zero.
struct info_record {
  int info_1_len;
  const void* info_1;
  int info_2_len;
  const void* info_2;
  int info_3_len;
  const void* info_3;
  int info_4_len;
  const void* info_4;
};

/// One user who may obtain an application key.
struct acl_receiver {
  uint64_t TID;
  uint64_t UID;
};
