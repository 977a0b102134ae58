/* Builds request frames as the library's routines document them, and checks that each command they carry
 * gives what the library's own call gives. Declares everything itself and includes none of the library's
 * headers. Prints one line a command and ends with 0 when every result matched. */

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The head of every frame. */
struct request_frame {
  uint32_t cmd;
  uint32_t is_async;
  uint32_t done;
  int32_t result;
  pthread_cond_t wait_cond;
};

struct info_record {
  int32_t info_1_len;
  const void* info_1;
  int32_t info_2_len;
  const void* info_2;
  int32_t info_3_len;
  const void* info_3;
  int32_t info_4_len;
  const void* info_4;
};

/* The argument blocks: the exported call's parameters in order, right behind the head. */
struct check_frame { /* 259 */
  struct request_frame head;
  int32_t check_type;
  struct info_record info;
};

struct hash_frame { /* 261 */
  struct request_frame head;
  int32_t data_len;
  const void* data;
  uint32_t hash_len;
  void* hash;
};

struct local_frame { /* 278, 279 */
  struct request_frame head;
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  int32_t data_len;
  const void* data;
  uint32_t* output_len;
  void* output;
};

typedef void (*data_result_callback)(uint64_t context, uint32_t segment_ID, uint32_t segment_total,
                                     uint32_t segment_current, uint32_t output_len, const uint8_t* output,
                                     int result);

struct local_async_frame { /* 280, 281: the copy, the output and the frame are the library's to free */
  struct request_frame head;
  uint64_t context;
  data_result_callback callback;
  uint32_t segment_ID;
  uint32_t segment_total;
  uint32_t segment_current;
  uint32_t input_len;
  uint8_t* input;
  uint32_t output_len;
  uint8_t* output;
};

typedef int (*storage_write_callback)(int name_len, const char* name, int data_len, const char* data,
                                      int* err);
typedef int (*storage_read_callback)(int name_len, const char* name, int* data_len, char* data, int* err);
struct storage_callbacks {
  storage_write_callback write_secure;
  storage_read_callback read_secure;
  storage_write_callback write_files;
  storage_read_callback read_files;
};

int lib_so_init(struct storage_callbacks callbacks, int* err);
int lib_so_log_output_regist(void (*callback)(int level, const char* text, int text_len), int* err);
int lib_so_resource_status_check(int check_type, const struct info_record* info, int* err);
int lib_so_cal_hash(int data_len, const void* data, uint32_t hash_len, void* hash, int* err);
int lib_so_local_data_sync_encrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int plain_data_len, const void* p_plain_data, uint32_t* p_cipher_data_len,
                                   void* p_cipher_data, int* err);
int lib_so_local_data_sync_decrypt(uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                                   int cipher_data_len, const void* p_cipher_data, uint32_t* p_plain_data_len,
                                   void* p_plain_data, int* err);
int queue_put_msg_to_request_queue(uint32_t priority, struct request_frame* frame);
void plat_wait(struct request_frame* frame, pthread_mutex_t* mutex, uint32_t period);

void centre_start(void);
int centre_connect(const char* uid, const char* device, const char* tenant);

/* Storage in memory: a few named texts. */
enum { kRecords = 64, kNameSize = 128 };
static struct {
  char name[kNameSize];
  char* data;
  int size;
} records[kRecords];
static pthread_mutex_t records_mutex = PTHREAD_MUTEX_INITIALIZER;

static int Write(int name_len, const char* name, int data_len, const char* data, int* err) {
  (void)name_len;
  (void)err;
  int result = -1;
  pthread_mutex_lock(&records_mutex);
  for (int i = 0; i < kRecords; ++i) {
    if (records[i].data && strcmp(records[i].name, name) != 0) continue;
    char* const copy = malloc(data_len > 0 ? (size_t)data_len : 1);
    if (!copy || strlen(name) >= kNameSize) {
      free(copy);
      break;
    }
    memcpy(copy, data, (size_t)data_len);
    free(records[i].data);
    strcpy(records[i].name, name);
    records[i].data = copy;
    records[i].size = data_len;
    result = 0;
    break;
  }
  pthread_mutex_unlock(&records_mutex);
  return result;
}

static int Read(int name_len, const char* name, int* data_len, char* data, int* err) {
  (void)name_len;
  (void)err;
  int result = -1;
  pthread_mutex_lock(&records_mutex);
  for (int i = 0; i < kRecords; ++i) {
    if (!records[i].data || strcmp(records[i].name, name) != 0) continue;
    memcpy(data, records[i].data, (size_t)(records[i].size < *data_len ? records[i].size : *data_len));
    *data_len = records[i].size;
    result = 0;
    break;
  }
  pthread_mutex_unlock(&records_mutex);
  return result;
}

static void Quiet(int level, const char* text, int text_len) {
  (void)level;
  (void)text;
  (void)text_len;
}

/* Queues a synchronous frame and waits for it as the library's own calls do. */
static int Serve(struct request_frame* head, uint32_t cmd) {
  const pthread_cond_t fresh = PTHREAD_COND_INITIALIZER;
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  head->cmd = cmd;
  head->is_async = 0;
  head->done = 0;
  head->result = -1;
  head->wait_cond = fresh;
  const int queued = queue_put_msg_to_request_queue(2, head);
  if (queued != 0) return queued;
  plat_wait(head, &mutex, 10);
  pthread_mutex_destroy(&mutex);
  return head->result;
}

static int failures = 0;

static void Expect(int same, const char* what) {
  if (same) return;
  printf("differs: %s\n", what);
  ++failures;
}

static const char kUid[] = "1001", kDevice[] = "device-1001", kTenant[] = "77";

static void CheckResources(void) {
  const struct info_record known = {4, kUid, 11, kDevice, 5, "hello", 2, kTenant};
  const struct info_record stranger = {4, "1002", 2, kTenant, 0, NULL, 0, NULL};
  const struct {
    int type;
    const struct info_record* info;
  } checks[] = {{1, &known}, {2, &stranger}};
  for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i) {
    struct check_frame frame;
    memset(&frame, 0, sizeof frame);
    frame.check_type = checks[i].type;
    frame.info = *checks[i].info;
    const int result = Serve(&frame.head, 259);
    int err = 0;
    lib_so_resource_status_check(checks[i].type, checks[i].info, &err);
    printf("check %d %d\n", checks[i].type, result);
    Expect(result == err, "resource check");
  }
}

static void CheckHash(void) {
  static const char data[] = "frames built by the host";
  uint8_t hash[32] = {0}, expected[32] = {0};
  struct hash_frame frame;
  memset(&frame, 0, sizeof frame);
  frame.data_len = (int32_t)(sizeof data - 1);
  frame.data = data;
  frame.hash_len = 32;
  frame.hash = hash;
  const int result = Serve(&frame.head, 261);
  int err = 0;
  lib_so_cal_hash((int)(sizeof data - 1), data, 32, expected, &err);
  printf("hash %d\n", result);
  Expect(result == err && memcmp(hash, expected, 32) == 0, "hash");
}

enum { kPlainSize = 3000, kCipherSize = kPlainSize + 256 };

/* The other half of each pair is the library's own call. */
static void CheckLocalData(const uint8_t* plain) {
  uint8_t cipher[kCipherSize], back[kCipherSize];
  uint32_t cipher_len = 0, back_len = 0;
  struct local_frame frame;
  memset(&frame, 0, sizeof frame);
  frame.segment_total = 1;
  frame.segment_current = 1;
  frame.data_len = kPlainSize;
  frame.data = plain;
  frame.output_len = &cipher_len;
  frame.output = cipher;
  const int encrypted = Serve(&frame.head, 278);
  int err = 0;
  lib_so_local_data_sync_decrypt(0, 1, 1, (int)cipher_len, cipher, &back_len, back, &err);
  printf("local encrypt %d %d\n", encrypted, err);
  Expect(encrypted == 0 && err == 0 && back_len == kPlainSize && memcmp(back, plain, kPlainSize) == 0,
         "local encryption");

  lib_so_local_data_sync_encrypt(0, 1, 1, kPlainSize, plain, &cipher_len, cipher, &err);
  memset(back, 0, sizeof back);
  back_len = 0;
  memset(&frame, 0, sizeof frame);
  frame.segment_total = 1;
  frame.segment_current = 1;
  frame.data_len = (int32_t)cipher_len;
  frame.data = cipher;
  frame.output_len = &back_len;
  frame.output = back;
  const int decrypted = Serve(&frame.head, 279);
  printf("local decrypt %d %d\n", err, decrypted);
  Expect(err == 0 && decrypted == 0 && back_len == kPlainSize && memcmp(back, plain, kPlainSize) == 0,
         "local decryption");
}

static struct {
  pthread_mutex_t mutex;
  pthread_cond_t called;
  int calls;
  uint64_t context;
  uint32_t segment[3];
  int result;
  uint32_t size;
  uint8_t output[kCipherSize];
} completion = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER};

static void Completed(uint64_t context, uint32_t segment_ID, uint32_t segment_total, uint32_t segment_current,
                      uint32_t output_len, const uint8_t* output, int result) {
  pthread_mutex_lock(&completion.mutex);
  completion.context = context;
  completion.segment[0] = segment_ID;
  completion.segment[1] = segment_total;
  completion.segment[2] = segment_current;
  completion.result = result;
  completion.size = output_len <= kCipherSize ? output_len : 0;
  memcpy(completion.output, output, completion.size);
  ++completion.calls;
  pthread_cond_signal(&completion.called);
  pthread_mutex_unlock(&completion.mutex);
}

static void CheckAsynchronous(const uint8_t* plain) {
  const pthread_cond_t fresh = PTHREAD_COND_INITIALIZER;
  struct local_async_frame* const frame = calloc(1, sizeof *frame);
  uint8_t* const input = malloc(kPlainSize);
  uint8_t* const output = malloc(kCipherSize);
  if (!frame || !input || !output) exit(2);
  memcpy(input, plain, kPlainSize);
  frame->head.cmd = 280;
  frame->head.is_async = 1;
  frame->head.result = -1;
  frame->head.wait_cond = fresh;
  frame->context = 0x5eed;
  frame->callback = Completed;
  frame->segment_ID = 9;
  frame->segment_total = 1;
  frame->segment_current = 1;
  frame->input_len = kPlainSize;
  frame->input = input;
  frame->output = output;
  const int queued = queue_put_msg_to_request_queue(3, &frame->head);

  pthread_mutex_lock(&completion.mutex);
  while (queued == 0 && completion.calls == 0) pthread_cond_wait(&completion.called, &completion.mutex);
  pthread_mutex_unlock(&completion.mutex);
  uint8_t back[kCipherSize];
  uint32_t back_len = 0;
  int err = 0;
  lib_so_local_data_sync_decrypt(0, 1, 1, (int)completion.size, completion.output, &back_len, back, &err);
  printf("async %d %d %d\n", queued, completion.result, err);
  Expect(queued == 0 && completion.result == 0 && completion.context == 0x5eed &&
             completion.segment[0] == 9 && completion.segment[1] == 1 && completion.segment[2] == 1,
         "asynchronous completion");
  Expect(err == 0 && back_len == kPlainSize && memcmp(back, plain, kPlainSize) == 0,
         "asynchronous encryption");
}

int main(void) {
  int err = 0;
  lib_so_log_output_regist(Quiet, &err);
  centre_start();
  const struct storage_callbacks storage = {Write, Read, Write, Read};
  lib_so_init(storage, &err);
  if (centre_connect(kUid, kDevice, kTenant) != 0) {
    printf("the device could not be activated\n");
    return 2;
  }

  uint8_t plain[kPlainSize];
  for (int i = 0; i < kPlainSize; ++i) plain[i] = (uint8_t)(i * 7 + 1);
  CheckResources();
  CheckHash();
  CheckLocalData(plain);
  CheckAsynchronous(plain);
  printf("null %d\n", queue_put_msg_to_request_queue(2, NULL));
  return failures == 0 ? 0 : 1;
}
