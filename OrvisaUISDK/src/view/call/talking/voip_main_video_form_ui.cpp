/*
 * Lays a party's avatar in the middle of a 120 by 80 overlay and the name at its bottom left.
 * updateInfo fills both and hands the camera state to stand_in_, which works on the avatar and
 * also hears from setPictureShown.
 */
#include "view/call/talking/voip_main_video_form_ui.h"

#include "manager/payload.h"
#include "view/call/common/call_avatar.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

// Two equal gaps centre the avatar in the height left over. The 150 is only a hint that can shrink
// to nothing. Each call makes a new item because a layout owns its items.
QSpacerItem* NewGap() { return new QSpacerItem(20, 150, QSizePolicy::Minimum, QSizePolicy::Expanding); }

}  // namespace

// stand_in_ is built from avatar_, so avatar_ must stay declared before it.
VoipMainVideoFormUI::VoipMainVideoFormUI(QWidget* parent)
    : QWidget(parent), avatar_(new CallAvatar), label_(NewLabel("label_016")), stand_in_(avatar_) {
  setObjectName("VoipMainVideoForm");
  setFixedSize(120, 80);
  setStyleSheet("background:transparent;");
  avatar_->setFixedSize(32, 32);
  auto* head = NewRow(nullptr);
  head->addStretch();
  head->addWidget(avatar_);
  head->addStretch();
  auto* name = NewRow(nullptr, {6, 0, 0, 6});
  name->addWidget(label_);
  name->addStretch();
  auto* column = NewColumn(this, {1, 1, 1, 1});
  column->addSpacerItem(NewGap());
  column->addLayout(head);
  column->addSpacerItem(NewGap());
  column->addLayout(name);
}

void VoipMainVideoFormUI::updateInfo(const VariantPtr& party) {
  const std::string& name = Entry(party, "name").asConstString();
  label_->setText(QString::fromStdString(name));
  avatar_->showParty(name, Entry(party, "avatar_image_path").asConstString());
  stand_in_.describe(Entry(party, "camera_open").asBool());
}

}  // namespace client_mirel
