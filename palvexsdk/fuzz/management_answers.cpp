// The input is read as each of the server's answers, and as the state file.

#include "bodies/json_wrapper.h"
#include "bodies/xml_wrapper.h"
#include "store/stored_state.h"
#include "store/word_matcher.h"
#include "support/sdk_log.h"
#include "testing/fuzz.h"

namespace {

using test_support::Require;

void Apply(const std::vector<std::string>& words) {
  const WordMatcher matcher(words);
  for (const std::string& word : words) {
    Require(word.empty() || matcher.FindsAnyIn("<" + word + ">"), "every word of a policy is found");
  }
  StoredState state;
  state.sensitive = {"checksum", words};
  const auto stored = StoredState::FromJson(state.ToJson());
  Require(stored && stored->sensitive && stored->sensitive->key == words, "a policy survives a restart");
}

}  // namespace

void test_support::Fuzz(const std::string& input) {
  MaskSecrets(input);
  std::map<std::string, std::string> values;
  xmlWrapper::parse(input, values);
  StoredState::FromJson(input);
  jsonWrapper::parse(input, jsonWrapper::Question::kUserProfile);
  for (const PolicyCommand& command :
       jsonWrapper::parse(input, jsonWrapper::Question::kPolicyPull).commands) {
    if (command.words) Apply(*command.words);
  }
}
