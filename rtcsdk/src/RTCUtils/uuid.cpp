/*
 * Makes random hexadecimal strings and, from 36 such digits with four overwritten by hyphens, ids
 * in the 8-4-4-4-12 layout.
 */
#include "rtcsdk/uuid.h"

#include "base/random.h"

GenerateSdkUUid* GenerateSdkUUid::instance_ = nullptr;
std::mutex GenerateSdkUUid::mutex_;

GenerateSdkUUid* GenerateSdkUUid::GetInstance() {
  const std::lock_guard lock(mutex_);
  if (!instance_) instance_ = new GenerateSdkUUid;
  return instance_;
}

std::string GenerateSdkUUid::RandomGenerateHexNumStr(int n) {
  if (n <= 0) return {};
  std::string digits(n, '\0');
  base::RandBytes(digits.data(), digits.size());
  // The low four bits choose the digit: a byte of 0x5a gives 10, thus 'a'.
  for (char& digit : digits) digit = "0123456789abcdef"[digit & 15];
  return digits;
}

std::string GenerateSdkUUid::GetUUid() {
  std::string id = RandomGenerateHexNumStr(36);
  for (const int hyphen : {8, 13, 18, 23}) id[hyphen] = '-';
  return id;
}
