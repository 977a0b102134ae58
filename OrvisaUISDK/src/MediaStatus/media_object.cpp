#include "MediaStatus/media_object.h"

#include <map>
#include <vector>

#include "Utils/json_values.h"

namespace {

using nlohmann::json;

struct Followed {
  const char* admitting;  // A later sample counts only when it holds this member; null admits all.
  std::vector<const char*> measurements;
};

const std::map<std::string, Followed> kFollowed = {
    {OVMediaObject::kReceiveAudio,
     {"accRate",
      {"accRate", "bytesRecv", "expRate", "curDelayMs", "jitBufMs", "preJitBufMs", "pktsLost", "pktsRecv",
       "preExpRate", "flushedBuf", "sndDecRate", "speechExpRate", "oLevel"}}},
    {OVMediaObject::kReceiveVideo,
     {nullptr,
      {"bytesRecv", "recvFR", "decFR", "outFR", "curDelayMs", "jitBufMs", "syncDelayMs", "nacksSent",
       "pktsLost", "pktsRecv"}}},
    {OVMediaObject::kSendAudio,
     {"iLevel",
      {"admRecRate", "admPlayRate", "admPlayCallbacks", "admRecLevel", "admRecCallbacks", "admPlaySamples",
       "Rtt", "iLevel", "pktsLost", "bytesSent", "pktsSent", "admPlayLevel", "admRecSamples", "micMute",
       "osMicMute", "spkMute", "osSpkMute"}}},
    {OVMediaObject::kSendVideo,
     {"bytesSent",
      {"Rtt", "inFR", "sentFR", "pktsLost", "bytesSent", "qpSum", "hugeFramesSent", "nacksRecv", "pktsSent",
       "plisRecv", "inW", "inH", "sentW", "sentH"}}},
    {OVMediaObject::kSendScreen,
     {"pktsSent",
      {"Rtt", "inFR", "sentFR", "pktsLost", "bytesSent", "qpSum", "hugeFramesSent", "nacksRecv", "pktsSent",
       "inW", "inH", "sentW", "sentH"}}},
    {OVMediaObject::kBandwidth,
     {"availableSendBw", {"availableSendBw", "targetEncBr", "actualEncBr", "availableRecvBw"}}},
};

}  // namespace

OVMediaObject::OVMediaObject(std::string ssrc, std::string type, std::string userName, json sample) {
  InitWithParam(std::move(ssrc), std::move(type), std::move(userName), std::move(sample));
}

void OVMediaObject::InitWithParam(std::string ssrc, std::string type, std::string userName, json sample) {
  this->ssrc = std::move(ssrc);
  this->type = std::move(type);
  this->userName = std::move(userName);
  pushStats(std::move(sample));
}

void OVMediaObject::AggregateInto(json& aggregate) const {
  const auto followed = kFollowed.find(type);
  for (const json& sample : history) {
    if (!sample.is_object()) continue;
    if (followed == kFollowed.end()) {
      for (const auto& [name, value] : sample.items()) aggregate[name].push_back(value);
    } else if (&sample == &history.front()) {
      for (const auto& [name, value] : sample.items()) aggregate[name] = json::array({value});
    } else if (const auto& [admitting, measurements] = followed->second;
               !admitting || sample.contains(admitting)) {
      for (const char* name : measurements) aggregate[name].push_back(json_values::Member(sample, name));
    }
  }
}
