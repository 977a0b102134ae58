#include "base_view/common/control/render_layer.h"

#include <QGuiApplication>

#include "Model/feed_client.h"
#include "OrvisaUISDK/global_data.h"
#include "base_view/common/control/render_layer_gl.h"
#include "base_view/common/control/render_layer_qp.h"

RenderLayer* RenderLayer::Create(QWidget* parent) {
  if (GlobalData::RENDERMODE == 1) return new RenderLayerQP(parent);
  return new RenderLayerGL2(parent);
}

RenderLayer::RenderLayer() : scaling_(static_cast<float>(qGuiApp->devicePixelRatio())) {}

void RenderLayer::BindFeedClient(OVFeedClient* client, bool flag) {
  if (client != binding_.client()) {
    // Once the old client's frames have stopped, and before the new one's come: a camera that was
    // turned off left a black picture, which would show when it comes back.
    binding_.Hold(nullptr);
    DropPicture();
  }
  binding_.Play(client, flag);
  if (!client) return;
  is_share_ = client->isShareScreen();
  SetNeedMirror();
}

void RenderLayer::SetNeedMirror() {
  if (binding_.client()) need_mirror_ = binding_.WantsMirror();
}

void RenderLayer::NoteShowsPicture(bool shows) {
  if (shows == shows_picture_) return;
  shows_picture_ = shows;
  if (shows_picture_changed_) shows_picture_changed_();
}
