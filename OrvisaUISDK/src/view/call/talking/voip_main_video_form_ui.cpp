#include "view/call/talking/voip_main_video_form_ui.h"

#include <QPainter>

#include "manager/payload.h"
#include "view/call/common/call_avatar.h"
#include "view/call/common/call_screen_ui.h"
#include "view/call/common/voip_header_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr int kMargin = 6;

}  // namespace

VoipMainVideoFormUI::VoipMainVideoFormUI(QWidget* parent)
    : QWidget(parent), avatar_(new CallAvatar), label_(NewLabel("label_016")) {
  setObjectName("VoipMainVideoForm");
  avatar_->setFixedSize(32, 32);
  auto* column = NewColumn(this, {kMargin, kMargin, kMargin, 2});
  column->addStretch();
  column->addWidget(avatar_, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(label_);
}

void VoipMainVideoFormUI::updateInfo(const VariantPtr& party) {
  name_ = Entry(party, "name").asConstString();
  showName();
  avatar_->setVisible(!Entry(party, "camera_open").asBool());
  avatar_->showParty(name_, Entry(party, "avatar_image_path").asConstString());
}

void VoipMainVideoFormUI::paintEvent(QPaintEvent* /*event*/) {
  QPainter(this).fillRect(QRect(QPoint(0, label_->y()), rect().bottomRight()), CallBackdrop(150));
}

void VoipMainVideoFormUI::showName() {
  VoipHeaderFormUI::setRightLengthString(name_, label_, width() - 2 * kMargin);
}

}  // namespace client_mirel
