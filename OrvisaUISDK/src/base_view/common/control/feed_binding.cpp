/*
 * Switches a view between feed clients: the old one is told to stop before the new one is stored,
 * and the stored pointer counts only while its lifetime token lives.
 */
#include "base_view/common/control/feed_binding.h"

#include "Model/feed_client.h"

void FeedBinding::Play(OVFeedClient* client, bool flag) {
  // Repeating the bound client does nothing, even with another flag.
  if (client == this->client()) return;
  Hold(client);
  if (client) client->PlayWithView(view_, flag);
}

void FeedBinding::Hold(OVFeedClient* client) {
  OVFeedClient* const previous = this->client();
  if (previous && previous != client) previous->StopPlayWithView(view_);
  client_ = client;
  lifetime_ = client ? client->lifetime() : std::weak_ptr<const void>();
}

bool FeedBinding::WantsMirror() const {
  const OVFeedClient* const bound = client();
  return bound && bound->local && !bound->isShareScreen() && bound->service &&
         bound->service->MirrorsOwnCamera();
}
