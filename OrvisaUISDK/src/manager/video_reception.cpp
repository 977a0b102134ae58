#include "manager/video_reception.h"

#include "ConferenceManager/conference_service.h"

namespace client_mirel {

void VideoReception::Receive(OVConferenceService& service, OVFeedClient* client, bool on) {
  if (client->local || !client->GetMediaStream()) return;
  // The flag says nothing about a new stream, which the server may send or hold back unasked.
  const bool first_request = requested_.insert(client).second;
  if (first_request || client->streamVideo != on) service.StreamVideo(client, on);
}

void VideoReception::ShowLarge(OVConferenceService& service, OVFeedClient* client) {
  if (client == large_) return;
  large_ = client;
  if (client) service.EnableHDVideo(client);
}

void VideoReception::StreamChanged(const OVFeedClient* client) {
  requested_.erase(client);
  if (client == large_) large_ = nullptr;
}

}  // namespace client_mirel
