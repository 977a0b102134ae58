/*
 * Turns a grid page into requests for video: a page pass visits the online members, and a request
 * goes out only where the stream or the wanted state has changed. The per-member requests and the
 * large tile both remember the stream they were made for, so a member whose stream is replaced is
 * asked for anew. Clear forgets both.
 */
#include "manager/meeting_rules/video_reception.h"

#include <algorithm>
#include <utility>

#include "Model/feed_client.h"
#include "manager/member_roster.h"

namespace client_mirel {
namespace {

// Compares owners, not addresses: an expired stream still differs from a new one at the same
// address, while two empty pointers count as the same.
bool SameStream(const std::weak_ptr<const void>& asked, const std::shared_ptr<const void>& stream) {
  return !asked.owner_before(stream) && !stream.owner_before(asked);
}

}  // namespace

VideoReception::VideoReception(const MemberRoster& roster, Effects effects)
    : roster_(roster), effects_(std::move(effects)) {}

void VideoReception::Receive(OVFeedClient* client, bool on) {
  if (client->local) return;
  const std::shared_ptr<const void> stream = effects_.stream_of(client);
  if (!stream) return;
  // The flag says nothing about a new stream, which the server may send or hold back unasked.
  std::weak_ptr<const void>& asked = requested_[client];
  const bool first_request = !SameStream(asked, stream);
  asked = stream;
  if (first_request || client->streamVideo != on) effects_.stream_video(client, on);
}

void VideoReception::ReceivePage(const GridRule::Page& page, const OVFeedClient* sharer,
                                 const OVFeedClient* share) {
  // Whoever shares a screen keeps the camera picture that is shown beside it.
  const MemberRoster::Clients& shown = page.small_clients;
  for (OVFeedClient* client : roster_.online()) {
    const bool on_page = client == sharer || std::count(shown.begin(), shown.end(), client) != 0;
    // A member shown only as the large tile is still received, yet has this flag set.
    client->b_close_stream_ = !on_page;
    Receive(client, on_page || client == page.main_client);
  }
  ShowLarge(page.main_client == share ? nullptr : page.main_client);
}

void VideoReception::ShowLarge(OVFeedClient* client) {
  const std::shared_ptr<const void> stream = client ? effects_.stream_of(client) : nullptr;
  if (client == large_ && SameStream(large_stream_, stream)) return;
  large_ = client;
  large_stream_ = stream;
  if (client) effects_.enable_hd(client);
}

void VideoReception::Clear() {
  requested_.clear();
  large_ = nullptr;
  large_stream_.reset();
}

}  // namespace client_mirel
