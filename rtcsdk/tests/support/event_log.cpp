#include "support/event_log.h"

namespace rtcsdk_test {
namespace {

using namespace OVRTCMediaSdk;

std::string Describe(ZarvRTCConnectionEvent event, void* data) {
  if (!data) return "";
  if (event == kRTCEventStreamRemoved || event == kRTCEventStreamSubscribed) {
    return static_cast<OVRTCMediaStream*>(data)->getStreamId();
  }
  if (event == kRTCEventNetGrade) {
    const auto& info = *static_cast<OVNetGradeInfo*>(data);
    return info.session_id + " " + info.stream_id + " " + std::to_string(info.grade);
  }
  if (event == kRTCEventNetWeak) {
    const auto& info = *static_cast<OVNetWeakInfo*>(data);
    return info.session_id + " " + info.stream_id + (info.weak ? " weak " : " fine ") + info.status;
  }
  return static_cast<const char*>(data);
}

}  // namespace

void EventLog::OnConnectState(Code event, void* data) {
  const std::string text = Describe(event, data);
  if (event == kRTCEventStreamSubscribed && Stream(text) != data) {
    streams_.Add(std::shared_ptr<OVRTCMediaStream>(static_cast<OVRTCMediaStream*>(data)));
  }
  if (reaction) reaction(event, text);
  events_.Add({event, text});
}

std::vector<std::string> EventLog::Of(Code event) const {
  std::vector<std::string> texts;
  for (const auto& [code, text] : events_.All()) {
    if (code == event) texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> EventLog::Await(Code event, std::size_t count) const {
  static_cast<void>(test_support::WaitUntil([&] { return Of(event).size() >= count; }));
  return Of(event);
}

OVRTCMediaStream* EventLog::Stream(const std::string& id) const {
  OVRTCMediaStream* latest = nullptr;
  for (const auto& stream : streams_.All()) {
    if (stream->getStreamId() == id) latest = stream.get();
  }
  return latest;
}

}  // namespace rtcsdk_test
