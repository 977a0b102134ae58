// The primitives beside OpenSSL and libgcrypt. Ours and each peer take turns round after round in one
// run, after a check that all give the same answer; a row's figure is the median of the rounds' ratios
// of ours to the fastest peer of that round.
#include <gcrypt.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__aarch64__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/primitives/sm2.h"
#include "cipherkit/primitives/sm4.h"
#include "kernels.h"
#include "sm3/sm3.h"

namespace {

constexpr uint32_t kBulkSize = 64 << 20;
/// CBC encryption cannot run blocks side by side, so its rounds take a smaller piece.
constexpr uint32_t kChainedSize = 4 << 20;
constexpr int kRounds = 11;
constexpr double kSecondsPerTurn = 0.02;

using Step = std::function<void()>;
using Bytes = std::vector<uint8_t>;

// For handles of the C libraries, each freed by the function given beside it.
template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// One contestant: the name to print and a step that does the same amount of work as its rivals'
// steps.
struct Side {
  const char* name;
  Step step;
};

// Also called inside timed steps, so that a failing call ends the run instead of passing for a
// fast one.
void Require(bool success, const char* what) {
  if (success) return;
  std::fprintf(stderr, "%s failed\n", what);
  std::exit(1);
}

/// Processor time, so that what else runs on the machine counts for neither side.
double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SecondsFor(const Step& step, int repeats) {
  const double start = CpuSeconds();
  for (int i = 0; i < repeats; ++i) step();
  return (CpuSeconds() - start) / repeats;
}

/// As many repeats as fill a turn, measured on the slowest side.
int RepeatsPerTurn(const std::vector<Side>& sides) {
  double slowest = 0;
  // One run of each side is enough for an estimate.
  for (const Side& side : sides) slowest = std::max(slowest, SecondsFor(side.step, 1));
  // With a slowest step of 3 ms, 0.02 s holds 6 repeats. A step longer than the turn still gets
  // one.
  return std::max(1, static_cast<int>(kSecondsPerTurn / slowest));
}

// Sorts a copy, so the caller's values keep their order. Eleven rounds give the sixth value, an
// even count the mean of the middle two; an empty vector is not allowed.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// `sides[0]` is ours. `per_step` converts steps a second into the unit shown.
void Compare(const char* name, const char* unit, double per_step, const std::vector<Side>& sides,
             double goal) {
  // All sides repeat equally often, so a faster side fills less than a turn. There must be at
  // least one peer after ours, as the ratio below takes the maximum over the peers.
  const int repeats = RepeatsPerTurn(sides);
  std::vector<double> ratios;
  std::vector<std::vector<double>> rates(sides.size());
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> rate(sides.size());
    // Alternating the order, so that neither side always runs on a cache the other has warmed.
    for (size_t i = 0; i < sides.size(); ++i) {
      // Odd rounds run from the last side to the first: with three sides, i = 0 gives side 2.
      const size_t side = round % 2 ? sides.size() - 1 - i : i;
      // Work per second: a step over 64 MiB counts as 67.1 MB, so at 0.05 s it makes 1342 MB/s.
      rate[side] = per_step / SecondsFor(sides[side].step, repeats);
      rates[side].push_back(rate[side]);
    }
    // Both figures come from the same round, so a slow spell of the machine weighs on either side
    // of the fraction.
    ratios.push_back(rate[0] / *std::max_element(rate.begin() + 1, rate.end()));
  }
  // Chosen for printing, by the median over all rounds. The ratios took each round's own fastest
  // peer, so the printed ratio need not be the quotient of the two printed rates.
  size_t fastest_peer = 1;
  for (size_t side = 2; side < sides.size(); ++side) {
    if (Median(rates[side]) > Median(rates[fastest_peer])) fastest_peer = side;
  }
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  // Three places, so that a median a little under its goal does not print as the goal.
  std::printf("%-16s %8.0f %-4s  %-9s %8.0f %-4s  ratio %6.3f (%.2f-%.2f)  goal %.1f\n", name,
              Median(rates[0]), unit, sides[fastest_peer].name, Median(rates[fastest_peer]), unit,
              Median(ratios), *low, *high, goal);
}

struct Flag {
  const char* name;
  bool present;
};

std::vector<Flag> ProcessorFlags() {
#if defined(__x86_64__)
  __builtin_cpu_init();
// A macro, because __builtin_cpu_supports accepts only a string literal and a function's parameter
// is none.
#define PROCESSOR_FLAG(name) \
  { name, __builtin_cpu_supports(name) != 0 }
  return {PROCESSOR_FLAG("aes"),      PROCESSOR_FLAG("vaes"),    PROCESSOR_FLAG("avx2"),
          PROCESSOR_FLAG("bmi2"),     PROCESSOR_FLAG("gfni"),    PROCESSOR_FLAG("avx512f"),
          PROCESSOR_FLAG("avx512bw"), PROCESSOR_FLAG("avx512vl")};
#undef PROCESSOR_FLAG
#elif defined(__aarch64__)
  // On ARM the kernel passes the processor's features to the process as bits of this word.
  const unsigned long hwcap = getauxval(AT_HWCAP);
  return {{"aes", (hwcap & HWCAP_AES) != 0},
          {"sm3", (hwcap & HWCAP_SM3) != 0},
          {"sm4", (hwcap & HWCAP_SM4) != 0}};
#else
  return {};
#endif
}

// A flag that is not in this architecture's list counts as absent, so asking for gfni on ARM gives
// false.
bool Has(const char* flag) {
  for (const Flag& f : ProcessorFlags()) {
    if (std::strcmp(f.name, flag) == 0) return f.present;
  }
  return false;
}

void PrintProcessorFlags() {
  std::string present;
  for (const Flag& flag : ProcessorFlags()) {
    if (flag.present) present += std::string(" ") + flag.name;
  }
  std::printf("processor flags:%s\n", present.empty() ? " none of interest" : present.c_str());
}

/// What SM4 in the parallel modes should reach against libgcrypt on this processor.
double ParallelGoal() {
  // The most demanding case goes first: a processor with gfni and AVX-512F but no AVX-512BW falls
  // through to 3.
  if (Has("gfni") && Has("avx512f") && Has("avx512bw")) return 4;
  if (Has("gfni")) return 3;
  return 1.5;
}

// Opens a libgcrypt context for SM4 with its key set. The counter or IV is left to the steps,
// since it moves on with the data and has to be set for each repeat.
Owned<gcry_cipher_handle> Sm4Handle(int mode, const uint8_t* key) {
  gcry_cipher_hd_t handle;
  Require(gcry_cipher_open(&handle, GCRY_CIPHER_SM4, mode, 0) == 0, "gcry_cipher_open");
  // Takes ownership before the key is set, so that from here on the handle is closed with its
  // owner.
  Owned<gcry_cipher_handle> owner(handle, gcry_cipher_close);
  Require(gcry_cipher_setkey(handle, key, 16) == 0, "gcry_cipher_setkey");
  return owner;
}

void RequireSame(const Bytes& ours, const Bytes& theirs, const char* what) {
  Require(ours == theirs, (std::string(what) + ": comparing the answers").c_str());
}

// All three hash the first kBulkSize bytes, whatever the length of input, which therefore must be
// at least that. Each step runs once before the timing so that the digests can be compared.
void CompareHash(const Bytes& input) {
  Bytes ours(32), openssl(32), gcrypt(32);
  const Step hash = [&] { SM3_HASH(input.data(), kBulkSize, kBulkSize, ours.data(), 32, kSm3OneShot); };
  const Step openssl_hash = [&] {
    Require(EVP_Digest(input.data(), kBulkSize, openssl.data(), nullptr, EVP_sm3(), nullptr), "EVP_Digest");
  };
  const Step gcrypt_hash = [&] { gcry_md_hash_buffer(GCRY_MD_SM3, gcrypt.data(), input.data(), kBulkSize); };
  hash();
  openssl_hash();
  gcrypt_hash();
  RequireSame(ours, openssl, "SM3");
  RequireSame(ours, gcrypt, "SM3");
  Compare("SM3", "MB/s", kBulkSize / 1e6,
          {{"ours", hash}, {"libgcrypt", gcrypt_hash}, {"OpenSSL", openssl_hash}}, 1.1);
}

/// The digest of `input`, a whole number of blocks, folded by `kernel` alone.
void HashThrough(const sm3::Kernel& kernel, const Bytes& input, Bytes& digest) {
  uint32_t state[8] = {0x7380166F, 0x4914B2B9, 0x172442D7, 0xDA8A0600,
                       0xA96F30BC, 0x163138AA, 0xE38DEE4D, 0xB0FB0E4E};
  kernel.compress(state, input.data(), static_cast<uint32_t>(input.size() / 64));
  // The input ends on a block boundary, so the padding is a block of its own: 0x80, zeros, and the
  // length in bits as eight bytes, highest first. For 64 MiB that is 2 to the 29th, which puts
  // 0x20 in byte 60 and zeros in the others of the eight.
  uint8_t padding[64] = {0x80};
  const uint64_t bits = uint64_t{input.size()} * 8;
  for (int i = 0; i < 8; ++i) padding[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  kernel.compress(state, padding, 1);
  // Writes each word with its highest byte first: digest[0] is the top byte of state[0], digest[4]
  // that of state[1].
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
}

/// On a processor with AVX-512, also the kernel that one without it picks, called through the table.
void CompareHashWithoutAvx512(const Bytes& input) {
  const sm3::Kernel* kernel = nullptr;
  for (const sm3::Kernel* candidate : sm3::kKernels) {
    if (std::strcmp(candidate->name, "avx2") == 0) kernel = candidate;
  }
  // Nothing to add when the table has no such kernel, when the processor cannot run it, or when it
  // is the one FastestKernel picks anyway.
  if (kernel == nullptr || !kernel->supported() || &sm3::FastestKernel() == kernel) return;
  Bytes ours(32), gcrypt(32);
  const Step hash = [&] { HashThrough(*kernel, input, ours); };
  const Step gcrypt_hash = [&] {
    gcry_md_hash_buffer(GCRY_MD_SM3, gcrypt.data(), input.data(), input.size());
  };
  hash();
  gcrypt_hash();
  RequireSame(ours, gcrypt, "SM3, AVX2 kernel");
  Compare("SM3, AVX2 alone", "MB/s", static_cast<double>(input.size()) / 1e6,
          {{"ours", hash}, {"libgcrypt", gcrypt_hash}}, 1.1);
}

void CompareCiphers(const Bytes& input, const uint8_t* key, const uint8_t* iv) {
  Bytes ours(kBulkSize), theirs(kBulkSize);
  // Working copy of the IV or counter. The calls get it writable, so each step fills it again and
  // every repeat starts from the same state.
  uint8_t chain[16];

  const Owned<EVP_CIPHER_CTX> cbc(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written;
  const Step encrypt = [&] {
    std::memcpy(chain, iv, 16);
    SM4_EncCBC(key, 16, input.data(), kChainedSize, ours.data(), chain, 0);
  };
  const Step openssl_encrypt = [&] {
    // Setting the IV again starts a new message on each repeat. No final call is needed for the
    // comparison: the input is a whole number of blocks, and the update already writes them all.
    Require(EVP_EncryptInit_ex(cbc.get(), EVP_sm4_cbc(), nullptr, key, iv) &&
                EVP_EncryptUpdate(cbc.get(), theirs.data(), &written, input.data(), kChainedSize),
            "EVP_EncryptUpdate");
  };
  encrypt();
  openssl_encrypt();
  // Only the first 4 MiB are written by these steps, so only they are compared.
  Require(std::equal(ours.begin(), ours.begin() + kChainedSize, theirs.begin()),
          "SM4-CBC encrypt: comparing");
  Compare("SM4-CBC encrypt", "MB/s", kChainedSize / 1e6, {{"ours", encrypt}, {"OpenSSL", openssl_encrypt}},
          1.3);

  const auto ctr = Sm4Handle(GCRY_CIPHER_MODE_CTR, key);
  const Step counter = [&] {
    std::memcpy(chain, iv, 16);
    CipAlgo_ASDK_CTREncWithoutOffset(input.data(), kBulkSize, chain, key, ours.data());
  };
  const Step gcrypt_counter = [&] {
    // libgcrypt advances its counter while encrypting; without setting it back, a second repeat
    // would give a different answer.
    Require(gcry_cipher_setctr(ctr.get(), iv, 16) == 0 &&
                gcry_cipher_encrypt(ctr.get(), theirs.data(), kBulkSize, input.data(), kBulkSize) == 0,
            "gcry_cipher_encrypt");
  };
  counter();
  gcrypt_counter();
  RequireSame(ours, theirs, "SM4-CTR");
  Compare("SM4-CTR", "MB/s", kBulkSize / 1e6, {{"ours", counter}, {"libgcrypt", gcrypt_counter}},
          ParallelGoal());

  const auto ecb = Sm4Handle(GCRY_CIPHER_MODE_ECB, key);
  // Random input serves as ciphertext here, since any block can be deciphered; what counts is that
  // both sides get the same result.
  const Step decrypt_blocks = [&] { SM4_DecECB(key, 16, input.data(), kBulkSize, ours.data()); };
  const Step gcrypt_decrypt_blocks = [&] {
    Require(gcry_cipher_decrypt(ecb.get(), theirs.data(), kBulkSize, input.data(), kBulkSize) == 0,
            "gcry_cipher_decrypt");
  };
  decrypt_blocks();
  gcrypt_decrypt_blocks();
  RequireSame(ours, theirs, "SM4-ECB");
  Compare("SM4-ECB", "MB/s", kBulkSize / 1e6,
          {{"ours", decrypt_blocks}, {"libgcrypt", gcrypt_decrypt_blocks}}, 1);

  const auto cbc_decrypt = Sm4Handle(GCRY_CIPHER_MODE_CBC, key);
  const Step decrypt = [&] {
    std::memcpy(chain, iv, 16);
    SM4_DecCBC(key, 16, input.data(), kBulkSize, ours.data(), chain, 0);
  };
  const Step gcrypt_decrypt = [&] {
    // The IV is set each time because the handle otherwise chains on from the last block of the
    // previous repeat.
    Require(
        gcry_cipher_setiv(cbc_decrypt.get(), iv, 16) == 0 &&
            gcry_cipher_decrypt(cbc_decrypt.get(), theirs.data(), kBulkSize, input.data(), kBulkSize) == 0,
        "gcry_cipher_decrypt");
  };
  decrypt();
  gcrypt_decrypt();
  RequireSame(ours, theirs, "SM4-CBC decrypt");
  Compare("SM4-CBC decrypt", "MB/s", kBulkSize / 1e6, {{"ours", decrypt}, {"libgcrypt", gcrypt_decrypt}},
          ParallelGoal());
}

// Always 32 bytes, with zeros in front: 5 becomes 31 zeros and 05. Without them a number with a
// zero top byte would come out short and shift whatever is joined to it.
Bytes BigNumber(const BIGNUM* number) {
  Bytes bytes(32);
  Require(BN_bn2binpad(number, bytes.data(), 32) == 32, "BN_bn2binpad");
  return bytes;
}

/// Both sides sign with one key, and each checks the other's signature before the turns begin.
void CompareSignatures() {
  uint8_t digest[32], k[32], signature[64];
  uint32_t size;
  Require(GetRand(32, digest) == 0, "GetRand");

  const Owned<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "SM2"), EVP_PKEY_free);
  BIGNUM* secret = nullptr;
  Require(EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &secret) == 1,
          "reading the private key");
  const Bytes private_key = BigNumber(secret);
  // The getter allocated this number for the caller; it is wiped as well as freed.
  BN_clear_free(secret);
  // An uncompressed point: one byte for the form, then two coordinates of 32 bytes. EccVerify is
  // given the 64 bytes after the first.
  uint8_t public_key[65];
  size_t public_size;
  Require(EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, public_key, sizeof public_key,
                                          &public_size) == 1 &&
              public_size == 65,
          "reading the public key");

  const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
  uint8_t der[80];
  size_t der_size;
  const Step sign = [&] {
    // SM2 needs a fresh random k for every signature, since a repeated one gives the private key
    // away. Drawing it is part of the timed step, as OpenSSL's signing draws its own too.
    Require(GetRand(32, k) == 0 && EccSign(digest, 32, k, 32, private_key.data(), 32, signature, &size) == 0,
            "EccSign");
  };
  const Step openssl_sign = [&] {
    // Goes in as the room in der and comes out as the signature's size, which varies with DER, so
    // it is set back before each call.
    der_size = sizeof der;
    Require(EVP_PKEY_sign(context.get(), der, &der_size, digest, 32) == 1, "EVP_PKEY_sign");
  };
  Require(EVP_PKEY_sign_init(context.get()) == 1, "EVP_PKEY_sign_init");
  sign();
  openssl_sign();

  // d2i moves this pointer past what it has read, so der itself still marks the start.
  const uint8_t* from = der;
  const Owned<ECDSA_SIG> openssl_signature(d2i_ECDSA_SIG(nullptr, &from, static_cast<long>(der_size)),
                                           ECDSA_SIG_free);
  Require(openssl_signature != nullptr, "reading OpenSSL's signature");
  // OpenSSL signs in DER, while EccVerify takes r and s as two 32-byte numbers end to end. For the
  // check in the other direction our signature is turned into DER below.
  Bytes openssl_raw = BigNumber(ECDSA_SIG_get0_r(openssl_signature.get()));
  const Bytes s = BigNumber(ECDSA_SIG_get0_s(openssl_signature.get()));
  openssl_raw.insert(openssl_raw.end(), s.begin(), s.end());
  Require(EccVerify(digest, 32, public_key + 1, 64, openssl_raw.data(), 64) == 0,
          "verifying OpenSSL's signature");

  const Owned<ECDSA_SIG> our_signature(ECDSA_SIG_new(), ECDSA_SIG_free);
  // The signature object takes over both numbers and frees them with itself, so they get no owner
  // of their own.
  ECDSA_SIG_set0(our_signature.get(), BN_bin2bn(signature, 32, nullptr),
                 BN_bin2bn(signature + 32, 32, nullptr));
  uint8_t our_der[80];
  uint8_t* to = our_der;
  const int our_der_size = i2d_ECDSA_SIG(our_signature.get(), &to);
  Require(EVP_PKEY_verify_init(context.get()) == 1 &&
              EVP_PKEY_verify(context.get(), our_der, our_der_size, digest, 32) == 1,
          "OpenSSL verifying our signature");

  // The one context serves both operations, and the check above has left it set for verifying.
  Require(EVP_PKEY_sign_init(context.get()) == 1, "EVP_PKEY_sign_init");
  Compare("SM2 sign", "/s", 1, {{"ours", sign}, {"OpenSSL", openssl_sign}}, 8);

  Require(EVP_PKEY_verify_init(context.get()) == 1, "EVP_PKEY_verify_init");
  // Each side verifies its own signature, the one that its last signing turn left in signature or
  // in der with der_size.
  const Step verify = [&] {
    Require(EccVerify(digest, 32, public_key + 1, 64, signature, 64) == 0, "EccVerify");
  };
  const Step openssl_verify = [&] {
    Require(EVP_PKEY_verify(context.get(), der, der_size, digest, 32) == 1, "EVP_PKEY_verify");
  };
  Compare("SM2 verify", "/s", 1, {{"ours", verify}, {"OpenSSL", openssl_verify}}, 3);
}

}  // namespace

int main() {
  PrintProcessorFlags();
  // Asking for the version also initialises libgcrypt, so this comes before its other calls.
  Require(gcry_check_version(nullptr) != nullptr, "gcry_check_version");
  Bytes input(kBulkSize);
  uint8_t key[16], iv[16];
  // One random input serves the hashes and the ciphers alike; it is kBulkSize long because their
  // steps read that much without looking at its size.
  Require(
      GetRand(kBulkSize, input.data()) == 0 && GetRand(sizeof key, key) == 0 && GetRand(sizeof iv, iv) == 0,
      "GetRand");
  CompareHash(input);
  CompareHashWithoutAvx512(input);
  CompareCiphers(input, key, iv);
  CompareSignatures();
}
