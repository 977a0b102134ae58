// The primitives beside OpenSSL and libgcrypt, in turns within one run.
#include <gcrypt.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/primitives/sm2.h"
#include "cipherkit/primitives/sm4.h"
#include "sm3/sm3.h"

namespace {

constexpr uint32_t kSize = 256 * 1024;
constexpr double kMegabytes = kSize / 1e6;
constexpr int kTurns = 15;
constexpr double kTurnSeconds = 0.01;

using Step = std::function<void()>;

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void Require(bool success) {
  if (success) return;
  std::fputs("An operation under measurement failed\n", stderr);
  std::exit(1);
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double StepsPerSecond(const Step& step) {
  const double start = CpuSeconds();
  int steps = 0;
  for (; CpuSeconds() - start < kTurnSeconds; steps += 4) {
    for (int i = 0; i < 4; ++i) step();
  }
  return steps / (CpuSeconds() - start);
}

/// Each side's best turn counts: other load on the machine only ever slows a turn down.
void Compare(const char* name, const char* unit, double per_step, const Step& ours, const char* rival_name,
             const Step& rival, double goal) {
  double our_rate = 0, rival_rate = 0;
  for (int turn = 0; turn < kTurns; ++turn) {
    our_rate = std::max(our_rate, StepsPerSecond(ours) * per_step);
    rival_rate = std::max(rival_rate, StepsPerSecond(rival) * per_step);
  }
  std::printf("%-16s %7.0f %-4s  %-9s %7.0f %-4s  ratio %5.2f  goal %.1f\n", name, our_rate, unit, rival_name,
              rival_rate, unit, our_rate / rival_rate, goal);
}

void CompareBulk() {
  std::vector<uint8_t> input(kSize), output(kSize);
  const uint8_t* in = input.data();
  uint8_t* out = output.data();
  uint8_t key[16], iv[16] = {};
  Require(GetRand(kSize, input.data()) == 0 && GetRand(sizeof key, key) == 0);

  Compare(
      "SM3", "MB/s", kMegabytes, [&] { SM3_HASH(in, kSize, kSize, out, 32, kSm3OneShot); }, "OpenSSL",
      [&] { Require(EVP_Digest(in, kSize, out, nullptr, EVP_sm3(), nullptr)); }, 1);

  const Owned<EVP_CIPHER_CTX> cbc(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Require(EVP_EncryptInit(cbc.get(), EVP_sm4_cbc(), key, iv));
  int written;
  Compare(
      "SM4-CBC encrypt", "MB/s", kMegabytes, [&] { SM4_EncCBC(key, 16, in, kSize, out, iv, 1); }, "OpenSSL",
      [&] { Require(EVP_EncryptUpdate(cbc.get(), out, &written, in, kSize)); }, 1);

  const struct {
    const char* name;
    int gcrypt_mode;
    Step ours;
  } parallel_modes[] = {
      {"SM4-CTR", GCRY_CIPHER_MODE_CTR, [&] { CipAlgo_ASDK_CTRDecWithoutOffset(in, kSize, iv, key, out); }},
      {"SM4-ECB", GCRY_CIPHER_MODE_ECB, [&] { SM4_DecECB(key, 16, in, kSize, out); }},
      {"SM4-CBC decrypt", GCRY_CIPHER_MODE_CBC, [&] { SM4_DecCBC(key, 16, in, kSize, out, iv, 1); }},
  };
  gcry_check_version(nullptr);
  for (const auto& mode : parallel_modes) {
    gcry_cipher_hd_t handle;
    Require(gcry_cipher_open(&handle, GCRY_CIPHER_SM4, mode.gcrypt_mode, 0) == 0);
    const Owned<gcry_cipher_handle> owner(handle, gcry_cipher_close);
    Require(gcry_cipher_setkey(handle, key, sizeof key) == 0);
    Compare(
        mode.name, "MB/s", kMegabytes, mode.ours, "libgcrypt",
        [&] { Require(gcry_cipher_decrypt(handle, out, kSize, in, kSize) == 0); }, 1);
  }
}

void CompareSignatures() {
  uint8_t private_key[32], digest[32], k[32], signature[64];
  ecc_public_key public_key;
  uint32_t size;
  Require(GenSKPK(private_key, &public_key) == 0 && GetRand(32, digest) == 0);

  const Owned<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "SM2"), EVP_PKEY_free);
  const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
  uint8_t der[80];
  size_t der_size;

  Require(EVP_PKEY_sign_init(context.get()) == 1);
  const Step sign = [&] {
    Require(GetRand(32, k) == 0 && EccSign(digest, 32, k, 32, private_key, 32, signature, &size) == 0);
  };
  const Step rival_sign = [&] {
    der_size = sizeof der;
    Require(EVP_PKEY_sign(context.get(), der, &der_size, digest, 32) == 1);
  };
  Compare("SM2 sign", "/s", 1, sign, "OpenSSL", rival_sign, 3);

  Require(EVP_PKEY_verify_init(context.get()) == 1);
  Compare(
      "SM2 verify", "/s", 1,
      [&] { Require(EccVerify(digest, 32, public_key.point, 64, signature, 64) == 0); }, "OpenSSL",
      [&] { Require(EVP_PKEY_verify(context.get(), der, der_size, digest, 32) == 1); }, 1.5);
}

}  // namespace

int main() {
  CompareBulk();
  CompareSignatures();
}
