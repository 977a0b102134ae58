// What a slow secure storage, such as a secure element, costs the calls that use the device's keys: the
// median time of a call, from one host thread and from eight at once. Usage: bench_cipherkit_slow_storage
// [microseconds that each read of secure storage takes, 1000 by default].

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../tests/host/folder_host.h"
#include "keycentre/key_centre.h"
#include "testing/stopwatch.h"
#include "testing/temp_dir.h"

namespace {

using Buffer = std::vector<uint8_t>;

constexpr char kSession[] = "chat";
// The terminating zero is left out: the array has 5 bytes, the session ID 4.
constexpr int kSessionSize = sizeof kSession - 1;
constexpr int kRounds = 301;
constexpr int kThreads = 8;

// main sets both globals before lib_so_init and nothing changes them later, so the caller threads
// can read them without a lock.
storage_callbacks g_folder;
useconds_t g_read_time = 1000;

// The sleep holds up only the thread that makes the read, so reads from several threads overlap
// unless something above this callback makes them queue.
int SlowSecureRead(int name_len, const char* name, int* length, char* data, int* err) {
  usleep(g_read_time);
  return g_folder.callback_read_info_from_storage(name_len, name, length, data, err);
}

void Require(int result, int err) {
  if (result != 0) throw std::runtime_error("a call failed with " + std::to_string(err));
}

void Exchange(keycentre::KeyCentre& centre, int type, const info_record& info) {
  Buffer request(1024), report(64);
  uint32_t size = 0, answer_type = 0;
  int err = 0;
  Require(lib_so_get_uplink_msg(type, &info, &size, request.data(), &err), err);
  // The request is cut to the length the library wrote; otherwise the centre would get the zero
  // bytes up to 1024 as part of the message.
  request.resize(size);
  const Buffer answer = centre.Answer(request).message;
  Require(lib_so_receive_downlink_msg(static_cast<int>(answer.size()), answer.data(), &answer_type, &size,
                                      report.data(), &err),
          err);
}

/// One call, with buffers of its own, so that threads can make it at once.
using Call = std::function<void()>;

// The closure owns both buffers, so copying the Call copies them too. For 100 bytes the output has
// room for 100 + 4 + 211 = 315.
Call TalkEncrypt(int size) {
  return [plain = Buffer(size, 7), cipher = Buffer(size + kSessionSize + 211)]() mutable {
    uint32_t length = 0;
    int err = 0;
    Require(lib_so_talk_data_encrypt(kSessionSize, kSession, static_cast<int>(plain.size()), plain.data(),
                                     &length, cipher.data(), &err),
            err);
  };
}

// Encrypts once, right here, so that only decryption is timed. The library must therefore be
// initialised and keyed before this is called, not just before the returned Call runs.
Call LocalDecrypt(int size) {
  Buffer plain(size, 9), cipher(size + 224);
  uint32_t length = 0;
  int err = 0;
  Require(lib_so_local_data_sync_encrypt(0, 1, 1, size, plain.data(), &length, cipher.data(), &err), err);
  cipher.resize(length);
  return [cipher, plain]() mutable {
    uint32_t length = 0;
    int err = 0;
    Require(lib_so_local_data_sync_decrypt(0, 1, 1, static_cast<int>(cipher.size()), cipher.data(), &length,
                                           plain.data(), &err),
            err);
  };
}

Call Sign() {
  return [data = Buffer(100, 3), signature = Buffer(64)]() mutable {
    uint32_t length = 0;
    int err = 0;
    Require(lib_so_cal_sign(static_cast<int>(data.size()), data.data(), &length, signature.data(), &err),
            err);
  };
}

Call KeyCheck() {
  return [] {
    // The record points to a static array, so the closure captures nothing and threads share no
    // writable memory.
    const info_record session = {kSessionSize, kSession, 0, nullptr, 0, nullptr, 0, nullptr};
    int err = 0;
    Require(lib_so_resource_status_check(4, &session, &err), err);
  };
}

/// The median of one call's time, in microseconds, while `threads` host threads make it over and over.
double MedianMicroseconds(const Call& call, int threads) {
  // The outer vector has its full size before a thread starts and never grows, so each thread's
  // reference to its own element stays valid.
  std::vector<std::vector<double>> times(threads);
  std::vector<std::thread> callers;
  for (int thread = 0; thread < threads; ++thread) {
    callers.emplace_back([&call, &mine = times[thread]] {
      // Calling the shared object from eight threads would have them all write to the same
      // buffers; the copy, made outside the timed part, gives each thread its own.
      Call own = call;
      for (int round = 0; round < kRounds; ++round) mine.push_back(test_support::SecondsOf(own));
    });
  }
  // The joins must come before the samples are read, and they keep `call` and `times` alive for as
  // long as a thread uses them.
  for (std::thread& caller : callers) caller.join();
  std::vector<double> all;
  for (const auto& mine : times) all.insert(all.end(), mine.begin(), mine.end());
  size_t next = 0;
  // The samples are already taken, so the function passed here only hands them out one by one. The
  // factor turns seconds into microseconds: 0.001 becomes 1000.
  return test_support::MedianOf(static_cast<int>(all.size()), [&] { return all[next++]; }) * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_read_time = static_cast<useconds_t>(std::strtoul(argv[1], nullptr, 10));
  keycentre::KeyCentre centre;
  const test_support::TempDir folder;
  int err = 0;
  Require(lib_so_log_output_regist([](int, const char*, int) {}, &err), err);
  Require(lib_so_log_output_level_set(3, &err), err);
  g_folder = test_host::FolderStorage(folder.path().value());
  // Only the copy gets the slow read. g_folder keeps the real one, as SlowSecureRead calls through
  // it and would otherwise call itself without end.
  storage_callbacks slow = g_folder;
  slow.callback_read_info_from_storage = SlowSecureRead;
  Require(lib_so_init(slow, &err), err);
  // These exchanges must precede the rows below, which use the device's keys; the last one names
  // the session that TalkEncrypt and KeyCheck work with.
  Exchange(centre, 1, {1, "1", 6, "device", 5, "bench", 1, "1"});
  Exchange(centre, 3, {});
  Exchange(centre, 7, {kSessionSize, kSession, 0, nullptr, 0, nullptr, 0, nullptr});

  struct Row {
    const char* name;
    Call call;
  };
  const Row rows[] = {
      {"talk encryption, 100 bytes", TalkEncrypt(100)},
      {"talk encryption, 64 KiB", TalkEncrypt(64 << 10)},
      {"local decryption, 100 bytes", LocalDecrypt(100)},
      {"signature", Sign()},
      {"key check", KeyCheck()},
  };
  std::printf("each read of secure storage takes %u microseconds; median of a call, in microseconds\n",
              static_cast<unsigned>(g_read_time));
  for (const Row& row : rows) {
    // The two measurements are arguments of one call, so their order is open, but they never
    // overlap: each joins its threads before it returns.
    std::printf("%-30s one thread %8.0f   %d threads at once %8.0f\n", row.name,
                MedianMicroseconds(row.call, 1), kThreads, MedianMicroseconds(row.call, kThreads));
  }
}
