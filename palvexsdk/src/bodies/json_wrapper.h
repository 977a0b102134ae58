#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One command of a policy answer. Other categories than the two that the SDK applies have neither value.
struct PolicyCommand {
  std::string checksum;
  std::optional<int64_t> cmdnum;
  std::string policyId;
  std::string cmdType;
  std::optional<std::string> watermark;
  std::optional<std::vector<std::string>> words;
};

struct JsonAnswer {
  enum Result { kUnreadable, kNothing, kDelivered, kActivateAgain };

  Result result = kUnreadable;
  std::vector<PolicyCommand> commands;
  /// The last four digits of the user's telephone number, one for each profile record.
  std::vector<std::string> phone_numbers;
};

/// The body of a policy pull, and the answers to it and to the profile request.
class jsonWrapper {
 public:
  jsonWrapper(std::string udid, std::string tenant_id)
      : udid_(std::move(udid)), tenant_id_(std::move(tenant_id)) {}

  enum class Question { kPolicyPull, kUserProfile };

  std::string pullContent(bool full, int64_t max_command_number) const;
  /// A policy answer is judged by its "result" alone, so that an error body such as {"code":"503"} is
  /// unreadable rather than a request to activate again; a profile answer by its "code".
  static JsonAnswer parse(const std::string& text, Question question);

 private:
  std::string udid_;
  std::string tenant_id_;
};
