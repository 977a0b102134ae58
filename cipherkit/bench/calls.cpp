// What the exported calls add to the bare cipher and hash: in time, in the caller's processor time
// and in memory.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/host/folder_host.h"
#include "cipherkit/primitives/algorithms.h"
#include "keycentre/key_centre.h"
#include "sm3/sm3.h"
#include "testing/temp_dir.h"

namespace {

using Buffer = std::vector<uint8_t>;

constexpr int kMebibyte = 1 << 20;
constexpr char kSession[] = "chat";
// Without the closing zero, so 4.
constexpr int kSessionSize = sizeof kSession - 1;

// The exported calls write their error here and Require reports it, so each call is checked before
// the next one overwrites it.
int err = 0;

void Require(int result) {
  if (result != 0) throw std::runtime_error("a call failed with " + std::to_string(err));
}

// One round trip: the library builds a request of the given type, the key centre answers it, and
// the library takes in the answer. The answer's type and report are not looked at.
void Exchange(keycentre::KeyCentre& centre, int type, const info_record& info) {
  Buffer request(1024), report(64);
  uint32_t size = 0, answer_type = 0;
  Require(lib_so_get_uplink_msg(type, &info, &size, request.data(), &err));
  // The request was given its full room; only what the library wrote may go to the centre.
  request.resize(size);
  const Buffer answer = centre.Answer(request).message;
  Require(lib_so_receive_downlink_msg(static_cast<int>(answer.size()), answer.data(), &answer_type, &size,
                                      report.data(), &err));
}

double Seconds(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the work once and returns its seconds, by wall time unless another clock is named.
template <typename Work>
double Time(Work work, clockid_t clock = CLOCK_MONOTONIC) {
  const double start = Seconds(clock);
  work();
  return Seconds(clock) - start;
}

/// Takes turns, bare pass first in every other round, so that a busy machine slows both alike, and reports
/// the median of the rounds' ratios.
template <typename Bare, typename Call>
void Compare(const char* name, Bare bare, Call call) {
  constexpr int kRounds = 101;
  std::vector<double> ratios, call_times;
  for (int round = 0; round < kRounds; ++round) {
    double bare_time = 0, call_time = 0;
    if (round % 2 == 0) {
      bare_time = Time(bare);
      call_time = Time(call);
    } else {
      call_time = Time(call);
      bare_time = Time(bare);
    }
    // Above 1 when the call is the faster: 0.9 ms bare against 1 ms for the call gives 0.9, just
    // the goal.
    ratios.push_back(bare_time / call_time);
    call_times.push_back(call_time);
  }
  const auto median = [](std::vector<double>& values) {
    // Of 101 values the median is at index 50, with 50 on either side. Only that one is sure to
    // reach its sorted place; the rest may be reordered, as ratios and times are not read in
    // pairs.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  // A pass handles 1 MiB, so one over its seconds is MiB/s: 4 ms gives 250.
  std::printf("%s 1 MiB: %.0f MiB/s, %.3f of the bare passes, median of %d rounds (goal: at least 0.9)\n",
              name, 1 / median(call_times), median(ratios), kRounds);
}

// The highest resident size so far, which Linux gives in KiB. It never falls, so growth shows only
// beyond every earlier peak.
long PeakKibibytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

/// The bare passes: CBC with a key of our own, and SM3 over the ciphertext, as the call's MAC pass does.
struct BarePasses {
  uint8_t key[16] = {1};
  uint8_t digest[32];

  void Encrypt(const Buffer& plain, Buffer& cipher) {
    // Set up anew on each call, so both directions start from the same IV however often they run.
    uint8_t iv[16] = {};
    BlockAlgo_CBCEnc(plain.data(), kMebibyte, iv, key, cipher.data(), 1);
    // Has to follow the encryption, whose output it reads.
    SM3_HASH(cipher.data(), kMebibyte, kMebibyte, digest, sizeof digest, kSm3OneShot);
  }
  void Decrypt(const Buffer& cipher, Buffer& plain) {
    uint8_t iv[16] = {};
    SM3_HASH(cipher.data(), kMebibyte, kMebibyte, digest, sizeof digest, kSm3OneShot);
    BlockAlgo_CBCDec(cipher.data(), kMebibyte, iv, key, plain.data(), 1);
  }
};

void RequireSame(const Buffer& expected, const Buffer& actual, uint32_t size) {
  // The size is compared first because actual may be longer than the reported result; only that
  // part is then compared.
  if (size != expected.size() || !std::equal(expected.begin(), expected.end(), actual.data())) {
    throw std::runtime_error("the call and the bare passes disagree");
  }
}

void MeasureConversation() {
  Buffer plain(kMebibyte), cipher(kMebibyte + 256), back(kMebibyte + 256);
  Buffer bare_cipher(kMebibyte), bare_back(kMebibyte);
  // The first term repeats every 256 bytes; the second adds one more every 2 KiB, so byte 0 is 0
  // and byte 2048 is 1.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
  BarePasses bare;
  uint32_t cipher_size = 0, plain_size = 0;
  const auto encrypt = [&](int size) {
    Require(lib_so_talk_data_encrypt(kSessionSize, kSession, size, plain.data(), &cipher_size, cipher.data(),
                                     &err));
  };
  // Takes whatever encrypt last left in cipher and cipher_size, so the 100-byte runs have to wait
  // until decryption has been timed.
  const auto decrypt = [&] {
    Require(lib_so_talk_data_decrypt(0, nullptr, static_cast<int>(cipher_size), cipher.data(), &plain_size,
                                     back.data(), &err));
  };

  // Both give back the plaintext, byte for byte, before either is timed.
  encrypt(kMebibyte);
  decrypt();
  bare.Encrypt(plain, bare_cipher);
  bare.Decrypt(bare_cipher, bare_back);
  RequireSame(plain, bare_back, kMebibyte);
  RequireSame(plain, back, plain_size);

  Compare(
      "encrypt", [&] { bare.Encrypt(plain, bare_cipher); }, [&] { encrypt(kMebibyte); });
  Compare(
      "decrypt", [&] { bare.Decrypt(bare_cipher, bare_back); }, decrypt);

  const auto repeat = [&](int count, int size) {
    return [=] {
      for (int i = 0; i < count; ++i) encrypt(size);
    };
  };
  double own_time = 0;
  // Two clocks on the same work: the inner one counts the processor time of the calling thread,
  // the outer one the wall time. If 100 calls last 1 s and the thread is busy for 0.02 s, this
  // prints 2 %.
  const double waited = Time([&] { own_time = Time(repeat(100, kMebibyte), CLOCK_THREAD_CPUTIME_ID); });
  std::printf("a waiting caller: %.2f %% of a processor\n", 100 * own_time / waited);
  std::printf("encrypt 100 bytes: %.0f microseconds a call\n", Time(repeat(2000, 100)) / 2000 * 1e6);
}

void MeasureStream() {
  constexpr uint32_t kPieces = 1024;
  // Filled before the first reading of the peak, so the growth does not include these buffers.
  Buffer plain(kMebibyte, 7), cipher(kMebibyte + 224), back(kMebibyte + 224);
  const long before = PeakKibibytes();
  for (uint32_t piece = 1; piece <= kPieces; ++piece) {
    // 1 for the first piece, 2 for those between, 3 for piece 1024.
    const uint32_t flag = piece == 1 ? 1 : piece < kPieces ? 2 : 3;
    uint32_t size = 0;
    Require(lib_so_local_data_stream_sync_encrypt(1, flag, piece, kMebibyte, plain.data(), &size,
                                                  cipher.data(), &err));
    // size goes in by value as the ciphertext's length and is then overwritten with the
    // plaintext's.
    Require(lib_so_local_data_stream_sync_decrypt(1, flag, piece, static_cast<int>(size), cipher.data(),
                                                  &size, back.data(), &err));
  }
  std::printf("a 1 GiB stream, there and back: peak memory grew by %ld KiB\n", PeakKibibytes() - before);
}

}  // namespace

int main() {
  keycentre::KeyCentre centre;
  const test_support::TempDir folder;
  Require(lib_so_log_output_regist([](int, const char*, int) {}, &err));
  Require(lib_so_log_output_level_set(3, &err));
  Require(lib_so_init(test_host::FolderStorage(folder.path().value()), &err));
  // The exchanges follow the initialisation and precede all measuring. Each text comes after its
  // length, as 6 before device, and the last exchange names the session that MeasureConversation
  // encrypts for.
  Exchange(centre, 1, {1, "1", 6, "device", 5, "bench", 1, "1"});
  Exchange(centre, 3, {});
  Exchange(centre, 7, {kSessionSize, kSession, 0, nullptr, 0, nullptr, 0, nullptr});
  MeasureStream();  // First, while no other buffer has raised the peak.
  MeasureConversation();
}
