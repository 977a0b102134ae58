#include "view/call/common/call_picture.h"

#include <QWidget>
#include <chrono>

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
  if (layer_widget_) layer_->OnShowsPictureChanged({});
}

void CallPicture::bind(OVFeedClient* client, bool fit) {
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

bool CallPicture::showsPicture() const { return layer_->ShowsPicture(); }

void CallPicture::onShowsPictureChanged(std::function<void()> handler) {
  layer_->OnShowsPictureChanged(std::move(handler));
}

void CallPicture::updateRender() {
  const OVFeedClient* client = wanted_ ? layer_->GetWidgetFeedClient() : nullptr;
  if (client && CanPlay(*client)) return layer_->Show();
  layer_->Hide();
  if (client) retry_timer_.start(kRetryPeriod);
}

}  // namespace client_mirel
