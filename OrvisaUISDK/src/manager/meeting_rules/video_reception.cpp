#include "manager/meeting_rules/video_reception.h"

#include <algorithm>
#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {

VideoReception::VideoReception(const MemberRoster& roster, Effects effects)
    : roster_(roster), effects_(std::move(effects)) {}

void VideoReception::Receive(OVFeedClient* client, bool on) {
  if (client->local || !effects_.has_stream(client)) return;
  // The flag says nothing about a new stream, which the server may send or hold back unasked.
  const bool first_request = requested_.insert(client).second;
  if (first_request || client->streamVideo != on) effects_.stream_video(client, on);
}

void VideoReception::ReceivePage(const GridRule::Page& page, const OVFeedClient* sharer,
                                 const OVFeedClient* share) {
  // Whoever shares a screen keeps the camera picture that is shown beside it.
  const MemberRoster::Clients& shown = page.small_clients;
  for (OVFeedClient* client : roster_.online()) {
    const bool on_page = client == sharer || std::count(shown.begin(), shown.end(), client) != 0;
    client->b_close_stream_ = !on_page;
    Receive(client, on_page || client == page.main_client);
  }
  ShowLarge(page.main_client == share ? nullptr : page.main_client);
}

void VideoReception::ShowLarge(OVFeedClient* client) {
  if (client == large_) return;
  large_ = client;
  if (client) effects_.enable_hd(client);
}

void VideoReception::StreamChanged(const OVFeedClient* client) {
  requested_.erase(client);
  if (client == large_) large_ = nullptr;
}

void VideoReception::Clear() {
  requested_.clear();
  large_ = nullptr;
}

}  // namespace client_mirel
