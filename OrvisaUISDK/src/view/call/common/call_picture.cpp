/*
 * Shows or hides one party's render layer through a single decision, updateRender, with which
 * bind, setWanted and setGeometry end. While a wanted, bound picture cannot play, a single-shot
 * timer repeats that decision every 250 milliseconds. noteShowsPicture then combines the layer's
 * visibility with its painted frames and reports changes.
 */
#include "view/call/common/call_picture.h"

#include <QWidget>
#include <chrono>
#include <utility>

#include "Model/feed_client.h"
#include "base_view/common/control/render_layer.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kRetryPeriod{250};

bool CanPlay(const OVFeedClient& client) {
  return client.isVideoEnabled() && client.hasLocalVideoDevice() && client.networkVideo &&
         client.hasRTCMedia() && client.netWeak == OVFeedClient::kNetNormal;
}

}  // namespace

CallPicture::CallPicture(const char* name, QWidget* parent)
    : QObject(parent), layer_(RenderLayer::Create(parent)), layer_widget_(layer_->GetWidget()) {
  layer_->GetWidget()->setObjectName(name);
  layer_->Hide();
  retry_timer_.setSingleShot(true);
  retry_timer_.callOnTimeout(this, &CallPicture::updateRender);
}

CallPicture::~CallPicture() {
  // If the parent has deleted the layer first, `layer_` dangles and must not be touched. Otherwise
  // the layer can outlive this object, and its handler, which captures `this`, has to go.
  if (layer_widget_) layer_->OnShowsPictureChanged({});
}

void CallPicture::bind(OVFeedClient* client, bool fit) {
  // Binding the same client again leaves the layer as it is, so `fit` counts only when the client
  // changes.
  if (client != layer_->GetWidgetFeedClient()) {
    layer_->BindFeedClient(client, false);
    if (fit) layer_->SetIsShare(true);
  }
  updateRender();
}

void CallPicture::setWanted(bool wanted) {
  wanted_ = wanted;
  updateRender();
}

void CallPicture::setGeometry(const QRect& area) {
  layer_->SetGeometry(area.x(), area.y(), area.width(), area.height());
  updateRender();
}

bool CallPicture::showsPicture() const { return shows_picture_; }

void CallPicture::onShowsPictureChanged(std::function<void()> handler) {
  shows_picture_changed_ = std::move(handler);
  layer_->OnShowsPictureChanged(shows_picture_changed_ ? [this] { noteShowsPicture(); }
                                                       : std::function<void()>());
}

void CallPicture::updateRender() {
  const OVFeedClient* client = wanted_ ? layer_->GetWidgetFeedClient() : nullptr;
  if (client && CanPlay(*client)) {
    layer_->Show();
  } else {
    layer_->Hide();
    // Not started for an unwanted or unbound picture, so the retries end by themselves.
    if (client) retry_timer_.start(kRetryPeriod);
  }
  noteShowsPicture();
}

// A hidden layer takes the frames that it is given too, and tells of them as if they were on the screen.
void CallPicture::noteShowsPicture() {
  const bool shows = !layer_->GetWidget()->isHidden() && layer_->ShowsPicture();
  // The new value is stored before the handler runs, so showsPicture() already returns it there.
  if (std::exchange(shows_picture_, shows) != shows && shows_picture_changed_) shows_picture_changed_();
}

}  // namespace client_mirel
