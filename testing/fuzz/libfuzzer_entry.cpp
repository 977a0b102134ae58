/*
 * Passes each input from libFuzzer to the target's Fuzz as a string.
 */
#include <cstdint>

#include "testing/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test_support::Fuzz({data, data + size});
  return 0;
}
