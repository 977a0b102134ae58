#include "bodies/json_wrapper.h"

#include "palvex/json_object.h"

namespace {

using PXVeltrane::JsonObject;

constexpr char kAppConfig[] = "APP_CONFIG";
constexpr char kSensitiveWords[] = "SENSITIVE_WORDS";
constexpr const char* kCategories[] = {kAppConfig, "DEVICE_VIOLATION", kSensitiveWords, "SENSITIVE_URLS"};
constexpr int64_t kNoCommandNumber = -999;
constexpr int64_t kResultActivateAgain = 2;

PolicyCommand ReadCommand(JsonObject& element) {
  JsonObject& header = element["header"];
  JsonObject& body = element["body"];
  PolicyCommand command;
  command.checksum = header("bodyMD5");
  command.policyId = header("policyId");
  command.cmdType = header("cmdType");
  if (int64_t number = 0; header.Get("cmdnum", number) && number != kNoCommandNumber) command.cmdnum = number;

  // The member is named after another platform, but holds the settings of every desktop.
  const JsonObject& watermark = body["wrappingConf"]["windowsWrappConf"];
  if (body("type") == kAppConfig && !watermark.IsEmpty()) command.watermark = watermark.ToString();
  if (body("type") == kSensitiveWords) {
    command.words.emplace();
    body["words"].ForEachElement([&](JsonObject& word) { command.words->push_back(word.AsText()); });
  }
  return command;
}

}  // namespace

std::string jsonWrapper::pullContent(bool full, int64_t max_command_number) const {
  JsonObject body;
  body.Add("maxCmdNum", max_command_number);
  body.Add("udid", udid_);
  body.Add("tenantId", tenant_id_);

  JsonObject header;
  header.Add("version", "v2");
  if (full) {
    header.AddEmptySubObject("extend");
    header["extend"].Add("action", "FULL_SYNC");
    header["extend"].AddEmptySubObject("checksum");
    for (const char* category : kCategories) header["extend"]["checksum"].Add(category, "");
  }

  JsonObject request;
  request.Add("body", body);
  request.Add("header", header);
  return request.ToString();
}

JsonAnswer jsonWrapper::parse(const std::string& text, Question question) {
  JsonObject root(text);
  JsonAnswer answer;
  if (int64_t result = 0; question == Question::kPolicyPull && root.Get("result", result)) {
    if (result == 0) return {JsonAnswer::kNothing, {}, {}};
    if (result == kResultActivateAgain) {
      // Ends the activation, so only the number itself counts: not one that merely comes down to it, as
      // 2.5 does.
      double exact = 0;
      root.Get("result", exact);
      return {exact == kResultActivateAgain ? JsonAnswer::kActivateAgain : JsonAnswer::kUnreadable, {}, {}};
    }
    answer.result = JsonAnswer::kDelivered;
    root["commands"].ForEachElement(
        [&](JsonObject& element) { answer.commands.push_back(ReadCommand(element)); });
  } else if (std::string code; question == Question::kUserProfile && root.Get("code", code)) {
    if (code != "0") return {code == "999" ? JsonAnswer::kNothing : JsonAnswer::kActivateAgain, {}, {}};
    answer.result = JsonAnswer::kDelivered;
    root["data"].ForEachElement(
        [&](JsonObject& record) { answer.phone_numbers.push_back(record("lastFourCellPhoneNo")); });
  }
  return answer;
}
