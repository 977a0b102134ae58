#include "MessageNotification/message_node.h"

#include <glog/logging.h>

#include <ctime>

#include "Utils/json_values.h"

using json_values::Dump;
using json_values::Member;
using nlohmann::json;

OVMessageNode* OVMessageNode::getInstance() {
  static OVMessageNode instance;
  return &instance;
}

void OVMessageNode::InitCallback(const char* /*unused*/, std::string track) {
  {
    const std::lock_guard lock(mutex_);
    track_ = std::move(track);
  }
  NotifyNativeStart();
}

void OVMessageNode::NotifyNativeStart() { Send("/orvisa/started", nullptr); }

void OVMessageNode::ReEnterMeeting(const char* /*unused*/) { NotifyNativeStart(); }

void OVMessageNode::NotifyStartDisplayStream() { Send("/orvisa/in", nullptr); }

void OVMessageNode::NotifyNativeExitMeeting() { Send("/orvisa/evaluating", nullptr); }

void OVMessageNode::CommitRlx(json log) {
  json body = {{"log", nullptr}};
  try {
    body["log"] = log.dump();
  } catch (const json::type_error&) {
    LOG(INFO) << "parse json to string error";
  }
  Send("/orvisa/UploadLogToRLX", body);
}

void OVMessageNode::ActionLog(std::string button) {
  actions_.Post([this, button = std::move(button)] {
    // The companion expects this one path without the leading slash.
    Send("orvisa/action", {{"btn", button}, {"ts", std::to_string(std::time(nullptr))}});
  });
}

void OVMessageNode::GetProjectorStatus() {
  constexpr char kPath[] = "/orvisa/QueryProjectorStatus";
  const json answer = json_values::Parse(Send(kPath, nullptr, true));
  if (answer.is_null()) return;
  LOG(INFO) << "orvisa message from kestrin:" << Dump(answer);
  if (Member(answer, "path") == kPath && Member(answer, "status") == "200") {
    LOG(INFO) << "getstatus:" << Dump(Member(answer, "body"));
  }
}

std::string OVMessageNode::Send(const char* path, const json& body, bool with_response) {
  std::unique_lock lock(mutex_);
  json message = {{"path", path}, {"track", track_}, {"withResponse", with_response}};
  lock.unlock();
  if (!body.is_null()) message["body"] = body;
  return channel_ ? channel_(Dump(message)) : std::string();
}
