/* A host that declares the cipher library's step routines as their documentation gives them, without our
 * headers, and checks them on worked examples and on bad input. Its argument names one table of cases; it
 * prints "ok" when every case of that table holds, and one line for each case that does not.
 *
 * The device is never activated here, so its current user has TID 0 and UID 0 and no key is held. */

#include <openssl/evp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*storage_write)(int name_len, const char* name, int data_len, const char* data, int* err);
typedef int (*storage_read)(int name_len, const char* name, int* data_len, char* data, int* err);
typedef struct {
  storage_write callback_write_info_to_storage;
  storage_read callback_read_info_from_storage;
  storage_write callback_write_info_to_file_system;
  storage_read callback_read_info_from_file_system;
} storage_callbacks;

typedef struct {
  uint64_t TID;
  uint64_t UID;
} acl_receiver;

int lib_so_init(storage_callbacks callbacks, int* err);
int lib_so_logout(int* err);
int update_level_1_info(void);
int callback_func_regist(storage_callbacks callbacks);

int key_index_malloc_and_set(uint32_t kind, uint32_t id_1_len, const uint8_t* id_1, uint32_t id_2_len,
                             const uint8_t* id_2, uint8_t** index, uint32_t* index_len);
int change_uid_string_into_UIDLEN(uint32_t text_len, const char* text, uint8_t* out);
int change_id_into_IDLEN(uint32_t id_len, const uint8_t* id, uint32_t width, uint8_t* out);
int ckeck_in_idlist(const uint8_t* acl, uint32_t acl_len);
int cipher_data_head_analyze(const uint8_t* cipher, uint32_t cipher_len, uint32_t* format_version,
                             uint32_t* head_kind, uint32_t* index_len, const uint8_t** index,
                             uint8_t* key_kind, uint8_t* key_version);
int cipher_data_head_analyze_V1(const uint8_t* cipher, uint32_t cipher_len, uint32_t* index_len,
                                const uint8_t** index, uint8_t* key_kind, uint8_t* key_version);
int cipher_key_head_analyze_V2(const uint8_t* head, uint32_t head_len, uint32_t* index_len,
                               const uint8_t** index, uint8_t* key_kind, uint8_t* key_version);
int third_app_check_V2_MWK_ID_and_get_version(const uint8_t* head, uint32_t head_len, uint8_t* version);
int third_app_get_hash_of_appsignV2(const uint8_t* sign, uint32_t sign_len, uint8_t* digest);
int third_app_cipher_head_decrypt_old_head(const uint8_t* head, uint32_t head_len, uint8_t* material,
                                           uint8_t* check_block);
int third_app_cipher_head_encrypt_new_head(uint32_t kind, const uint8_t* info, uint32_t info_len,
                                           const uint8_t* material, const uint8_t* check_block, uint8_t* head,
                                           uint32_t* head_len);
int exchange_org_index_from_V1(uint32_t* index_len, uint8_t** index);
int third_app_IDlist_malloc_and_set(uint32_t authorization_tag, int receiver_count,
                                    const acl_receiver* receivers, uint8_t** list, uint32_t* list_len);

static int failures;

static void expect(int holds, const char* table, const char* name, const char* what) {
  if (holds) return;
  ++failures;
  printf("%s: %s: %s\n", table, name, what);
}

/* Hexadecimal digits, blanks ignored; gives the number of bytes. */
static uint32_t unhex(const char* hex, uint8_t* out) {
  uint32_t size = 0;
  for (; *hex; ++hex) {
    if (*hex == ' ') continue;
    unsigned byte = 0;
    sscanf(hex, "%2x", &byte);
    out[size++] = (uint8_t)byte;
    ++hex;
  }
  return size;
}

static int same_as_hex(const uint8_t* bytes, uint32_t size, const char* hex) {
  uint8_t expected[256];
  const uint32_t expected_size = unhex(hex, expected);
  return size == expected_size && memcmp(bytes, expected, size) == 0;
}

/* CRC-32 with the reflected polynomial, all ones at the start and no final inversion, stored big-endian. */
static void append_crc(uint8_t* bytes, uint32_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  for (int i = 0; i < 4; ++i) bytes[size + i] = (uint8_t)(crc >> (24 - 8 * i));
}

static int fails_storage(int name_len, const char* name, int data_len, const char* data, int* err) {
  (void)name_len, (void)name, (void)data_len, (void)data;
  *err = 1;
  return -1;
}

static int reads_nothing(int name_len, const char* name, int* data_len, char* data, int* err) {
  (void)name_len, (void)name, (void)data, (void)data_len;
  *err = 1;
  return -1;
}

static const storage_callbacks kNoStorage = {fails_storage, reads_nothing, fails_storage, reads_nothing};

static void key_index(void) {
  static const struct {
    const char* name;
    uint32_t kind;
    const char* id_1;
    const char* id_2;
    int code;
    const char* index;
  } cases[] = {
      {"session ID of 5 bytes", 1, "4142434445", "", 0, "00000005 4142434445 000000"},
      {"emergency session ID", 0x81, "4142434445", "", 0, "00000005 4142434445 000000"},
      {"user: TID before UID", 3, "1111111111111111", "2222222222222222", 0,
       "00000010 2222222222222222 1111111111111111"},
      {"application ID of 2 bytes", 0xF1, "abcd", "", 0, "0002 abcd"},
      {"TID and tag", 2, "000000000000000c", "746167", 0, "0000000f 0008 0003 000000000000000c 746167 00"},
      {"HSeq", 0xF2, "010203", "", 0, "00000003 010203 00"},
      {"kind 5", 5, "01", "", -1, NULL},
      {"kind 0x101, which is 1 in a byte", 0x101, "01", "", -1, NULL},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t id_1[32], id_2[32];
    const uint32_t id_1_len = unhex(cases[i].id_1, id_1), id_2_len = unhex(cases[i].id_2, id_2);
    uint8_t* index = NULL;
    uint32_t index_len = 0;
    const int code =
        key_index_malloc_and_set(cases[i].kind, id_1_len, id_1, id_2_len, id_2, &index, &index_len);
    expect(code == cases[i].code, "key_index", cases[i].name, "code");
    if (cases[i].index) {
      expect(index && same_as_hex(index, index_len, cases[i].index), "key_index", cases[i].name, "bytes");
    } else {
      expect(!index, "key_index", cases[i].name, "allocated");
    }
    free(index);
  }

  uint8_t* index = NULL;
  uint32_t index_len = 0;
  const uint8_t id[5] = "ABCDE";
  const struct {
    const char* name;
    const uint8_t* id;
    uint8_t** index;
    uint32_t* index_len;
  } refused[] = {
      {"no ID", NULL, &index, &index_len},
      {"nowhere for the index", id, NULL, &index_len},
      {"nowhere for its length", id, &index, NULL},
  };
  for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) {
    const int code =
        key_index_malloc_and_set(1, 5, refused[i].id, 0, NULL, refused[i].index, refused[i].index_len);
    expect(code == -521, "key_index", refused[i].name, "code");
    expect(!index, "key_index", refused[i].name, "allocated");
  }
}

static void identifiers(void) {
  static const struct {
    const char* name;
    const char* text;
    int length; /* -1: all of the text */
    int code;
    const char* value;
  } uids[] = {
      {"the largest", "18446744073709551615", -1, 0, "ffffffffffffffff"},
      {"one above the largest", "18446744073709551616", -1, -532, NULL},
      {"twenty nines", "99999999999999999999", -1, -532, NULL},
      {"a zero and nineteen nines", "09999999999999999999", -1, 0, "8ac7230489e7ffff"},
      {"21 zeros", "000000000000000000000", -1, -531, NULL},
      {"a letter", "12a", -1, -530, NULL},
      {"empty", "", -1, 0, "0000000000000000"},
      {"only the given length", "1234", 2, 0, "000000000000000c"},
      {"no text", NULL, 2, -521, NULL},
  };
  for (size_t i = 0; i < sizeof uids / sizeof uids[0]; ++i) {
    uint8_t out[8];
    memset(out, 0xEE, sizeof out);
    const char* text = uids[i].text;
    const uint32_t length = uids[i].length < 0 ? (uint32_t)strlen(text) : (uint32_t)uids[i].length;
    expect(change_uid_string_into_UIDLEN(length, text, out) == uids[i].code, "uid", uids[i].name, "code");
    expect(same_as_hex(out, 8, uids[i].value ? uids[i].value : "eeeeeeeeeeeeeeee"), "uid", uids[i].name,
           "output");
  }
  expect(change_uid_string_into_UIDLEN(2, "12", NULL) == -521, "uid", "no output", "code");

  const uint8_t id[10] = {0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
  static const struct {
    const char* name;
    uint32_t id_len;
    uint32_t width;
    const char* field;
  } ids[] = {
      {"10 bytes into 64", 10, 64,
       "0000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000 00112233445566778899"},
      {"10 bytes into 4", 10, 4, "00112233"},
      {"nothing into 8", 0, 8, "0000000000000000"},
  };
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
    uint8_t field[64];
    memset(field, 0xEE, sizeof field);
    expect(change_id_into_IDLEN(ids[i].id_len, id, ids[i].width, field) == 0, "id", ids[i].name, "code");
    expect(same_as_hex(field, ids[i].width, ids[i].field), "id", ids[i].name, "field");
  }
  uint8_t field[8];
  expect(change_id_into_IDLEN(3, NULL, 8, field) == -521, "id", "no ID", "code");
  expect(change_id_into_IDLEN(3, id, 8, NULL) == -521, "id", "no field", "code");
}

/* An ACL whose creator, count and entries are given; the device's user is TID 0, UID 0. */
static void id_list(void) {
  static const uint8_t kOther[16] = {0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 9};
  static const uint8_t kUser[16] = {0};
  static const struct {
    const char* name;
    const uint8_t* creator;
    uint32_t count;
    const uint8_t* entries[2];
    uint32_t acl_len;
    int code;
  } cases[] = {
      {"23 bytes", kOther, 2, {kOther, kUser}, 23, -534},
      {"open to everyone", kOther, 0xFFFFFFFFu, {NULL, NULL}, 24, 0},
      {"two entries in 55 bytes", kOther, 2, {kOther, kUser}, 55, -534},
      {"the user second of two", kOther, 2, {kOther, kUser}, 56, 0},
      {"the user in none", kOther, 2, {kOther, kOther}, 56, -535},
      {"the creator, without the list", kUser, 5, {NULL, NULL}, 24, 0},
      {"a count whose list size wraps to 40", kOther, 0x10000001u, {kOther, kUser}, 40, -534},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t acl[64] = {2, 1, 0, 0};
    memcpy(acl + 4, cases[i].creator, 16);
    for (int byte = 0; byte < 4; ++byte) acl[20 + byte] = (uint8_t)(cases[i].count >> (24 - 8 * byte));
    for (int entry = 0; entry < 2; ++entry) {
      if (cases[i].entries[entry]) memcpy(acl + 24 + 16 * entry, cases[i].entries[entry], 16);
    }
    expect(ckeck_in_idlist(acl, cases[i].acl_len) == cases[i].code, "id_list", cases[i].name, "code");
  }
  expect(ckeck_in_idlist(NULL, 24) == -534, "id_list", "no ACL", "code");
}

typedef struct {
  uint32_t format_version;
  uint32_t head_kind;
  uint32_t index_len;
  const uint8_t* index;
  uint8_t key_kind;
  uint8_t key_version[2];
} analysis;

enum analyzer { kData, kDataV1, kKeyV2 };

static int analyze(enum analyzer analyzer, const uint8_t* bytes, uint32_t size, analysis* out) {
  switch (analyzer) {
    case kData:
      return cipher_data_head_analyze(bytes, size, &out->format_version, &out->head_kind, &out->index_len,
                                      &out->index, &out->key_kind, out->key_version);
    case kDataV1:
      return cipher_data_head_analyze_V1(bytes, size, &out->index_len, &out->index, &out->key_kind,
                                         out->key_version);
    case kKeyV2:
      return cipher_key_head_analyze_V2(bytes, size, &out->index_len, &out->index, &out->key_kind,
                                        out->key_version);
  }
  return 1;
}

static void heads(void) {
  /* A key head of kind 4 and version 7 whose index has 6 bytes, and a version-1 head of 24 bytes whose
   * 5-byte index is followed by two key sizes, kind 2 and version 3. */
  static const char kPk[] = "504b0002 01 04 0007 00000006 aabbccddeeff 0000";
  static const char kV1[] = "00000018 00000005 0102030405 000000 0000 02 0003 000000";
  static const struct {
    const char* name;
    enum analyzer analyzer;
    const char* start;
    uint32_t size;
    int code;
    /* For a symmetric head, format and head kind only from the whole analyzer. */
    uint32_t format_version, head_kind, index_len, index_offset;
    uint8_t key_kind;
    const char* key_version;
  } cases[] = {
      {"PK head", kData, kPk, 128, 0, 2, 1, 12, 8, 4, "0007"},
      {"PK head alone", kKeyV2, kPk, 20, 0, 0, 0, 12, 8, 4, "0007"},
      {"PK head without all its index", kKeyV2, kPk, 19, -574},
      {"PK head of 7 bytes", kKeyV2, kPk, 7, -574},
      {"PK head of format 3", kData, "504b0003 01 04 0007 00000006", 128, -570},
      {"PK head whose index is longer than it", kData, "504b0002 01 04 0007 00000100", 128, -574},
      {"envelope", kData, "55324302", 544, 0, 2, 2},
      {"envelope of format 1", kData, "55324301", 544, -570},
      {"version 1", kData, kV1, 88, 0, 1, 1, 12, 4, 2, "0003"},
      {"version 1 alone", kDataV1, kV1, 88, 0, 0, 0, 12, 4, 2, "0003"},
      {"version 1 one byte short", kData, kV1, 87, -574},
      {"version 1 of 7 bytes", kDataV1, kV1, 7, -574},
      {"version 1 whose head cannot hold kind and version", kData, "00000014 00000005", 84, -576},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t bytes[600] = {0};
    unhex(cases[i].start, bytes);
    analysis out;
    memset(&out, 0, sizeof out);
    const int code = analyze(cases[i].analyzer, bytes, cases[i].size, &out);
    expect(code == cases[i].code, "heads", cases[i].name, "code");
    if (code != 0 || cases[i].code != 0) continue;
    expect(out.format_version == cases[i].format_version && out.head_kind == cases[i].head_kind, "heads",
           cases[i].name, "format");
    if (!cases[i].key_version) continue;
    expect(out.index_len == cases[i].index_len && out.index == bytes + cases[i].index_offset, "heads",
           cases[i].name, "index");
    expect(out.key_kind == cases[i].key_kind && same_as_hex(out.key_version, 2, cases[i].key_version),
           "heads", cases[i].name, "kind and version");
  }
  analysis out;
  const uint8_t pk[20] = {'P', 'K', 0, 2};
  expect(analyze(kData, NULL, 128, &out) == -521, "heads", "no ciphertext", "code");
  expect(cipher_data_head_analyze(pk, 20, &out.format_version, NULL, &out.index_len, &out.index,
                                  &out.key_kind, out.key_version) == -521,
         "heads", "nowhere for the head kind", "code");
  expect(cipher_key_head_analyze_V2(pk, 20, &out.index_len, &out.index, &out.key_kind, NULL) == -521, "heads",
         "nowhere for the version", "code");
}

static void envelopes_and_signatures(void) {
  static const struct {
    const char* name;
    const char* start;
    uint32_t size;
    int code;
  } envelopes[] = {
      {"for the user", "55324302 0000000000000000 0000000000000000 00000000 0102", 544, 0},
      {"32 bytes", "55324302 0000000000000000 0000000000000000 00000000 0102", 32, 0},
      {"31 bytes", "55324302", 31, -574},
      {"for another TID", "55324302 0000000000000001 0000000000000000 00000000 0102", 544, -593},
      {"for another UID", "55324302 0000000000000000 0100000000000000 00000000 0102", 544, -593},
  };
  for (size_t i = 0; i < sizeof envelopes / sizeof envelopes[0]; ++i) {
    uint8_t head[544] = {0};
    unhex(envelopes[i].start, head);
    uint8_t version[2] = {0xEE, 0xEE};
    const int code = third_app_check_V2_MWK_ID_and_get_version(head, envelopes[i].size, version);
    expect(code == envelopes[i].code, "envelopes", envelopes[i].name, "code");
    expect(same_as_hex(version, 2, code == 0 ? "0102" : "eeee"), "envelopes", envelopes[i].name, "version");
  }
  uint8_t version[2];
  expect(third_app_check_V2_MWK_ID_and_get_version(NULL, 32, version) == -521, "envelopes", "no head",
         "code");

  uint8_t sign[124];
  for (int i = 0; i < 124; ++i) sign[i] = (uint8_t)i;
  static const struct {
    const char* name;
    uint32_t size;
    int code;
  } signs[] = {{"124 bytes", 124, 0}, {"57 bytes", 57, 0}, {"56 bytes", 56, -590}, {"none", 0, -590}};
  for (size_t i = 0; i < sizeof signs / sizeof signs[0]; ++i) {
    uint8_t digest[32];
    memset(digest, 0xEE, sizeof digest);
    const int code = third_app_get_hash_of_appsignV2(sign, signs[i].size, digest);
    expect(code == signs[i].code, "signatures", signs[i].name, "code");
    uint8_t expected[32];
    memset(expected, 0xEE, sizeof expected);
    if (code == 0) memcpy(expected, sign + 24, 32);
    expect(!memcmp(digest, expected, 32), "signatures", signs[i].name, "digest");
  }
  uint8_t digest[32];
  expect(third_app_get_hash_of_appsignV2(NULL, 124, digest) == -521, "signatures", "no signature", "code");
  expect(third_app_get_hash_of_appsignV2(sign, 124, NULL) == -521, "signatures", "no output", "code");
}

static void lists(void) {
  const acl_receiver two[2] = {{0x0102030405060708u, 0x1112131415161718u},
                               {0x2122232425262728u, 0x3132333435363738u}};
  const struct {
    const char* name;
    uint32_t tag;
    int count;
    const acl_receiver* receivers;
    int code;
    const char* list;
  } cases[] = {
      {"no receivers", 1, 0, NULL, 0, "02010000 00000000000000000000000000000000 ffffffff"},
      {"a count below 1", 2, -1, NULL, 0, "02020000 00000000000000000000000000000000 ffffffff"},
      {"two receivers", 2, 2, two, 0,
       "02020000 00000000000000000000000000000000 00000002"
       "0102030405060708 1112131415161718 2122232425262728 3132333435363738"},
      {"tag 3", 3, 0, NULL, -521, NULL},
      {"receivers missing", 1, 1, NULL, -521, NULL},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t* list = NULL;
    uint32_t list_len = 0;
    const int code =
        third_app_IDlist_malloc_and_set(cases[i].tag, cases[i].count, cases[i].receivers, &list, &list_len);
    expect(code == cases[i].code, "lists", cases[i].name, "code");
    if (cases[i].list) {
      expect(list && same_as_hex(list, list_len, cases[i].list), "lists", cases[i].name, "bytes");
      expect(list && ckeck_in_idlist(list, list_len) == 0, "lists", cases[i].name, "admits its creator");
    } else {
      expect(!list, "lists", cases[i].name, "allocated");
    }
    free(list);
  }
  uint32_t list_len = 0;
  expect(third_app_IDlist_malloc_and_set(1, 0, NULL, NULL, &list_len) == -521, "lists", "nowhere", "code");

  /* A version-1 index spells the TID in decimal and names the key that a kind-2 index of that number names.
   */
  static const struct {
    const char* name;
    const char* old_index;
    int code;
  } old_indexes[] = {
      {"TID 0012", "0000000b 0004 0003 30303132 746167 00", 0},
      {"TID 001a", "0000000b 0004 0003 30303161 746167 00", -530},
      {"a tag beyond the index", "0000000b 0004 00ff 30303132 746167 00", -576},
  };
  uint8_t* expected = NULL;
  uint32_t expected_len = 0;
  const uint8_t tid[8] = {0, 0, 0, 0, 0, 0, 0, 12};
  key_index_malloc_and_set(2, 8, tid, 3, (const uint8_t*)"tag", &expected, &expected_len);
  for (size_t i = 0; i < sizeof old_indexes / sizeof old_indexes[0]; ++i) {
    uint8_t old_index[32];
    uint8_t* index = old_index;
    uint32_t index_len = unhex(old_indexes[i].old_index, old_index);
    const uint32_t old_len = index_len;
    const int code = exchange_org_index_from_V1(&index_len, &index);
    expect(code == old_indexes[i].code, "lists", old_indexes[i].name, "code");
    if (code == 0) {
      expect(
          index != old_index && expected && index_len == expected_len && !memcmp(index, expected, index_len),
          "lists", old_indexes[i].name, "index");
      free(index);
    } else {
      expect(index == old_index && index_len == old_len, "lists", old_indexes[i].name, "left alone");
    }
  }
  free(expected);
  uint8_t* index = NULL;
  uint32_t index_len = 16;
  expect(exchange_org_index_from_V1(&index_len, &index) == -521, "lists", "no index", "code");
  expect(exchange_org_index_from_V1(NULL, &index) == -521, "lists", "no length", "code");
}

enum { kMaterialSize = 64, kCheckBlockSize = 16, kLwkSize = 112 };

/* Wrap IV, data key, MAC key and data IV; and the check seed with its CRC, one SM4-CBC block under the data
 * key from the data IV. */
static void make_material(uint8_t* material, uint8_t* check_block) {
  for (int i = 0; i < kMaterialSize; ++i) material[i] = (uint8_t)(0x10 + i);
  uint8_t block[kCheckBlockSize];
  for (int i = 0; i < 12; ++i) block[i] = (uint8_t)(0xA0 + i);
  append_crc(block, 12);
  for (int i = 0; i < kCheckBlockSize; ++i) block[i] ^= material[48 + i];
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  EVP_EncryptInit_ex(context, EVP_sm4_ecb(), NULL, material + 16, NULL);
  EVP_CIPHER_CTX_set_padding(context, 0);
  EVP_EncryptUpdate(context, check_block, &written, block, kCheckBlockSize);
  EVP_CIPHER_CTX_free(context);
}

static void exchange(void) {
  uint8_t material[kMaterialSize], check_block[kCheckBlockSize];
  make_material(material, check_block);

  uint8_t lwk[kLwkSize];
  uint32_t lwk_len = 0;
  expect(third_app_cipher_head_encrypt_new_head(3, NULL, 0, material, check_block, lwk, &lwk_len) == 0,
         "exchange", "new LWK", "code");
  expect(lwk_len == kLwkSize && same_as_hex(lwk, 6, "4b504b020105") && !memcmp(lwk + 72, check_block, 16) &&
             !memcmp(lwk + 88, material + 48, 16),
         "exchange", "new LWK", "layout");
  uint8_t crc[4];
  memcpy(crc, lwk + 108, 4);
  append_crc(lwk, 108);
  expect(!memcmp(crc, lwk + 108, 4), "exchange", "new LWK", "CRC");

  uint8_t opened[kMaterialSize], opened_check[kCheckBlockSize];
  expect(third_app_cipher_head_decrypt_old_head(lwk, lwk_len, opened, opened_check) == 0, "exchange",
         "old LWK", "code");
  expect(!memcmp(opened + 16, material + 16, 48), "exchange", "old LWK", "keys and data IV");
  expect(memcmp(opened, material, 16) != 0 && memcmp(opened, lwk + 24, 16) != 0, "exchange", "old LWK",
         "a fresh wrap IV");
  expect(!memcmp(opened_check, check_block, 16), "exchange", "old LWK", "check block");

  static const struct {
    const char* name;
    const char* start;
    uint32_t size; /* the last 4 bytes are the CRC */
    int code;
  } old_heads[] = {
      {"unknown tag", "58595a02", 32, -587},
      {"PK head of format 3", "504b0003 01 04 0000 00000004 aabbccdd", 112, -502},
      {"PK head of kind 7", "504b0002 01 07 0000 00000004 aabbccdd", 112, -577},
      {"PK head of an ACL's key not held", "504b0002 01 04 0000 00000004 aabbccdd", 112, -561},
      {"envelope without certificates", "55324302", 544, -561},
  };
  for (size_t i = 0; i < sizeof old_heads / sizeof old_heads[0]; ++i) {
    uint8_t head[544] = {0};
    unhex(old_heads[i].start, head);
    append_crc(head, old_heads[i].size - 4);
    expect(third_app_cipher_head_decrypt_old_head(head, old_heads[i].size, opened, opened_check) ==
               old_heads[i].code,
           "exchange", old_heads[i].name, "code");
  }
  lwk[40] ^= 1;
  expect(third_app_cipher_head_decrypt_old_head(lwk, lwk_len, opened, opened_check) == -586, "exchange",
         "damaged LWK", "code");
  const struct {
    const char* name;
    const uint8_t* head;
    uint8_t* material;
    uint8_t* check_block;
  } refused_old[] = {
      {"no head", NULL, opened, opened_check},
      {"nowhere for the material", lwk, NULL, opened_check},
      {"nowhere for the check block", lwk, opened, NULL},
  };
  for (size_t i = 0; i < sizeof refused_old / sizeof refused_old[0]; ++i) {
    expect(third_app_cipher_head_decrypt_old_head(refused_old[i].head, kLwkSize, refused_old[i].material,
                                                  refused_old[i].check_block) == -521,
           "exchange", refused_old[i].name, "code");
  }

  uint8_t acl[28] = {2, 1};
  uint8_t head[600];
  uint32_t head_len = 0;
  const struct {
    const char* name;
    uint32_t kind;
    const uint8_t* info;
    uint32_t info_len;
    const uint8_t* material;
    const uint8_t* check_block;
    uint8_t* head;
    uint32_t* head_len;
    int code;
  } new_heads[] = {
      {"kind 9", 9, acl, 28, material, check_block, head, &head_len, -521},
      {"CWK without an ACL", 1, NULL, 28, material, check_block, head, &head_len, -521},
      {"CWK of a damaged ACL", 1, acl, 28, material, check_block, head, &head_len, -533},
      {"MWK without a certificate", 2, NULL, 0, material, check_block, head, &head_len, -521},
      {"no material", 3, NULL, 0, NULL, check_block, head, &head_len, -521},
      {"no check block", 3, NULL, 0, material, NULL, head, &head_len, -521},
      {"nowhere for the head", 3, NULL, 0, material, check_block, NULL, &head_len, -521},
      {"nowhere for its length", 3, NULL, 0, material, check_block, head, NULL, -521},
  };
  for (size_t i = 0; i < sizeof new_heads / sizeof new_heads[0]; ++i) {
    expect(third_app_cipher_head_encrypt_new_head(
               new_heads[i].kind, new_heads[i].info, new_heads[i].info_len, new_heads[i].material,
               new_heads[i].check_block, new_heads[i].head, new_heads[i].head_len) == new_heads[i].code,
           "exchange", new_heads[i].name, "code");
  }
}

static struct {
  int writes;
  int name_len;
  char name[32];
  int data_len;
} heard;

static int records_write(int name_len, const char* name, int data_len, const char* data, int* err) {
  (void)data, (void)err;
  ++heard.writes;
  heard.name_len = name_len;
  snprintf(heard.name, sizeof heard.name, "%s", name);
  heard.data_len = data_len;
  return 0;
}

/* The record's place and its Base64 length are those of the device record. */
static void storage(void) {
  const storage_callbacks recording = {records_write, reads_nothing, records_write, reads_nothing};
  expect(callback_func_regist(recording) == 0, "storage", "recording", "code");
  expect(update_level_1_info() == 0, "storage", "recording", "write");
  expect(heard.writes == 1 && heard.name_len == 12 && !strcmp(heard.name, "KVR_key_info") &&
             heard.data_len == 1144,
         "storage", "recording", "what was written");
  expect(callback_func_regist(kNoStorage) == 0, "storage", "failing", "code");
  expect(update_level_1_info() == -1 && heard.writes == 1, "storage", "failing", "write");
}

int main(int argc, char** argv) {
  static const struct {
    const char* name;
    void (*run)(void);
  } tables[] = {
      {"key_index", key_index},
      {"identifiers", identifiers},
      {"id_list", id_list},
      {"heads", heads},
      {"envelopes", envelopes_and_signatures},
      {"lists", lists},
      {"exchange", exchange},
      {"storage", storage},
  };
  if (argc != 2) return 2;
  int err = 0;
  lib_so_init(kNoStorage, &err);
  /* Queued behind the library's start-up, which reads storage, and before these routines touch it. */
  lib_so_logout(&err);
  for (size_t i = 0; i < sizeof tables / sizeof tables[0]; ++i) {
    if (strcmp(argv[1], tables[i].name) != 0) continue;
    tables[i].run();
    if (!failures) printf("ok\n");
    return failures ? 1 : 0;
  }
  return 2;
}
