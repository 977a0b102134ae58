#include "sdp/description.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  const auto description = taurel::ParseDescription(input);
  Require(!description || !description->fingerprint.empty(), "no peer goes without a fingerprint");
}
