/*
 * Feeds arbitrary text to the SDP parser and checks that it yields either a description with a
 * fingerprint or an error text.
 */
#include "sdp/description.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  std::string error;
  const auto description = taurel::ParseDescription(input, error);
  Require(!description || !description->fingerprint.empty(), "no peer goes without a fingerprint");
  Require(description.has_value() == error.empty(), "a refusal says why, and only a refusal");
}
