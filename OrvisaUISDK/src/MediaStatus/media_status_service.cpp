#include "MediaStatus/media_status_service.h"

#include <glog/logging.h>

#include <algorithm>

#include "MeetingHttp/rlx_logger.h"
#include "Model/feed_client.h"
#include "Utils/json_values.h"
#include "base/strings.h"
#include "rtcsdk/media_connection.h"

namespace {

using json_values::Member;
using nlohmann::json;

constexpr int kReportsInBatch = 10;
constexpr int kLoudestSilence = 1;

std::string TextOf(const json& sample, const char* key) {
  return json_values::Text(Member(sample, key)).value_or("");
}

int32_t NumberOf(const json& sample, const char* key) {
  int64_t number = 0;
  base::StringToInt64(TextOf(sample, key), &number);
  return static_cast<int32_t>(number);
}

std::string NameOrKey(const OVFeedClient& client, const std::string& prefix = "") {
  const std::string name = client.ClientDispaly();
  return name.empty() ? client.key : prefix + name;
}

}  // namespace

OVMediaStatusService::~OVMediaStatusService() { StopUpdateMediaStats(); }

void OVMediaStatusService::InitMediaStats(OVMediaStatsSource* conference) {
  if (conference_) return;
  conference_ = conference;
  sample_count_ = 0;
}

void OVMediaStatusService::StartUpdateMediaStats() {
  LOG(INFO) << "StartUpdateMediaStats";
  OVRTCMediaSdk::OVRTCMediaConnection* const connection = Connection();
  if (!connection) return;
  connection->SetUploadStatsCb([this](json report) {
    conference_->PostMediaEvent([this, report = std::move(report)] {
      if (timer_) UploadMediaStats(report);
    });
  });
  if (timer_) return;
  timer_ = std::make_unique<WorkerTimer>(conference_->Worker());
  timer_->StartPeriodic(conference_->Timings().statistics, [this] {
    if (OVRTCMediaSdk::OVRTCMediaConnection* const present = Connection()) present->GetMediaStats();
  });
}

void OVMediaStatusService::StopUpdateMediaStats() {
  if (OVRTCMediaSdk::OVRTCMediaConnection* const connection = Connection()) connection->SetUploadStatsCb({});
  timer_.reset();
  sample_count_ = 0;
  last_main_client_ = nullptr;
}

OVRTCMediaSdk::OVRTCMediaConnection* OVMediaStatusService::Connection() const {
  return conference_ ? conference_->MediaConnection() : nullptr;
}

void OVMediaStatusService::UploadMediaStats(const json& report) {
  if (sample_count_++ == 0) {
    bandwidth_ = &media_objects_.emplace_back("", OVMediaObject::kBandwidth, "", Member(report, "videoBwe"));
  } else {
    bandwidth_->pushStats(Member(report, "videoBwe"));
  }

  if (report.contains("hardwareStatus")) {
    if (OVMediaObject* const hardware = FindMediaObjectByType(OVMediaObject::kHardware)) {
      hardware->pushStats(report["hardwareStatus"]);
    } else {
      media_objects_.emplace_back("", OVMediaObject::kHardware, "", report["hardwareStatus"]);
    }
  }

  for (const json& sample : Member(report, "audio")) TakeAudio(sample);
  for (const json& sample : Member(report, "video")) TakeVideo(sample);
  if (sample_count_ == kReportsInBatch) UploadMedisRlxStats();
}

void OVMediaStatusService::TakeAudio(const json& sample) {
  const std::string ssrc = TextOf(sample, "ssrc");
  if (ssrc.empty()) return;
  const bool sent = Member(sample, "sendAudio") == true;
  OVFeedClient* const own = conference_ ? conference_->OwnClient() : nullptr;
  // The settings window's meter needs the level far more often than once in a batch.
  if (sent && own) own->inputLevel = NumberOf(sample, "iLevel");

  if (OVMediaObject* const known = FindMediaObjectBySSRC(ssrc)) return known->pushStats(sample);
  if (sent) {
    if (conference_ && conference_->IsMicrophoneRunning()) ObserverPublisher(sample);
    media_objects_.emplace_back(ssrc, OVMediaObject::kSendAudio, "", sample);
    return;
  }
  const auto track = json_values::Text(Member(sample, "trackId"));
  if (track == "freeswitcha") {
    media_objects_.emplace_back(ssrc, OVMediaObject::kReceiveAudio, "freeswitch", sample);
  } else if (const OVFeedClient* const sender = track ? GetClientWithTrackId(*track, "audio") : nullptr) {
    media_objects_.emplace_back(ssrc, OVMediaObject::kReceiveAudio, NameOrKey(*sender), sample);
  }
}

void OVMediaStatusService::TakeVideo(const json& sample) {
  const std::string ssrc = TextOf(sample, "ssrc");
  if (ssrc.empty()) return;
  OVMediaObject* const known = FindMediaObjectBySSRC(ssrc);
  const bool camera = Member(sample, "sendVideo") == true;
  if (camera || Member(sample, "sendScreen") == true) {
    if (known) return known->pushStats(sample);
    media_objects_.emplace_back(ssrc, camera ? OVMediaObject::kSendVideo : OVMediaObject::kSendScreen, "",
                                sample);
    return;
  }

  // Of the received videos only the main view's is reported, from its second report on.
  OVFeedClient* const shown = conference_ ? conference_->MainViewClient() : nullptr;
  if (std::exchange(last_main_client_, shown) != shown || !shown || !shown->isVideoEnabled()) return;
  if (known) return known->pushStats(sample);
  if (TextOf(sample, "trackId") != shown->VideoTrackId()) return;
  const bool share = shown->key.find(OVFeedClient::kSharePrefix) != std::string::npos;
  media_objects_.emplace_back(ssrc, OVMediaObject::kReceiveVideo,
                              NameOrKey(*shown, share ? OVFeedClient::kSharePrefix : ""), sample);
}

void OVMediaStatusService::ObserverPublisher(const json& sample) {
  OVFeedClient* const own = conference_ ? conference_->OwnClient() : nullptr;
  if (!own) return;
  const int32_t level = NumberOf(sample, "iLevel");
  own->inputLevel = level;
  low_level_.Check(level <= kLoudestSilence);
  const int64_t packets = NumberOf(sample, "pktsSent");
  stalled_.Check(own->lastPacketsSent.exchange(packets) == packets);
}

void OVMediaStatusService::Alarm::Check(bool bad) {
  run = bad ? std::min(run + 1, limit) : 0;
  if (run == limit && !std::exchange(raised, true))
    monitor::Error({{"value", "mediaError"}, {"errCode", code}});
  if (!bad && std::exchange(raised, false)) monitor::Action({{"value", recovery}});
}

void OVMediaStatusService::UploadMedisRlxStats() {
  for (const OVMediaObject& object : media_objects_) {
    if (object.type == OVMediaObject::kReceiveVideo) HandleRecvMediaStatusToRlx(&object, "video");
    if (object.type == OVMediaObject::kReceiveAudio) HandleRecvMediaStatusToRlx(&object, "audio");
    if (object.type == OVMediaObject::kHardware) HandleRecvMediaStatusToRlx(&object, "hardwareStatus");
  }
  HandleSendMediaStatusToRlx();
  media_objects_.clear();
  bandwidth_ = nullptr;
  sample_count_ = 0;
}

void OVMediaStatusService::HandleRecvMediaStatusToRlx(const OVMediaObject* object, const std::string& kind) {
  json aggregate;
  object->AggregateInto(aggregate);
  if (kind == "hardwareStatus")
    return monitor::Event({{"value", "hardwareStatus"}, {"hardwareStatus", aggregate}});

  json record = {{"value", "mediaStatus"}, {"mtype", "listener"}, {"memberUserName", object->userName}};
  record["mediaStatus"][kind == "audio" ? "recvAudio" : "recvVideo"][object->ssrc] = std::move(aggregate);
  monitor::Event(std::move(record));
}

void OVMediaStatusService::HandleSendMediaStatusToRlx() {
  constexpr std::pair<const char*, const char*> kMainMembers[] = {
      {"sendAudio", OVMediaObject::kSendAudio},
      {"sendVideo", OVMediaObject::kSendVideo},
      {"sendVideoBwe", OVMediaObject::kBandwidth}};
  json status;
  for (const auto& [member, type] : kMainMembers) {
    if (json aggregate = Aggregate(type); !aggregate.empty()) status[member] = std::move(aggregate);
  }
  monitor::Event({{"value", "mediaStatus"}, {"mtype", "main"}, {"mediaStatus", status}});

  if (const json screen = Aggregate(OVMediaObject::kSendScreen); !screen.empty()) {
    monitor::Event({{"value", "mediaStatus"}, {"mtype", "screen"}, {"mediaStatus", {{"sendVideo", screen}}}});
  }
}

json OVMediaStatusService::Aggregate(const std::string& type) const {
  json aggregate;
  for (const OVMediaObject& object : media_objects_) {
    if (object.type == type) object.AggregateInto(aggregate);
  }
  return aggregate;
}

OVMediaObject* OVMediaStatusService::FindMediaObjectBySSRC(const std::string& ssrc) {
  for (OVMediaObject& object : media_objects_) {
    if (object.ssrc == ssrc) return &object;
  }
  return nullptr;
}

OVMediaObject* OVMediaStatusService::FindMediaObjectByType(const std::string& type) {
  for (OVMediaObject& object : media_objects_) {
    if (object.type == type) return &object;
  }
  return nullptr;
}

OVFeedClient* OVMediaStatusService::GetClientWithTrackId(const std::string& trackId,
                                                         const std::string& kind) const {
  if (!conference_ || (kind != "audio" && kind != "video")) return nullptr;
  OVFeedClient* found = nullptr;
  for (OVFeedClient* const client : conference_->Clients()) {
    if (!client->local && trackId == (kind == "audio" ? client->AudioTrackId() : client->VideoTrackId()))
      found = client;
  }
  return found;
}
