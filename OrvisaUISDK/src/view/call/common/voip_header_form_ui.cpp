#include "view/call/common/voip_header_form_ui.h"

#include "base_view/style_sheets.h"
#include "manager/payload.h"
#include "view/call/common/call_avatar.h"
#include "view/common/form_parts.h"

namespace client_mirel {

VoipHeaderFormUI::VoipHeaderFormUI(Size size)
    : avatar_(new CallAvatar), name_(NewLabel("label_3")), info_(NewLabel("label_2")) {
  setObjectName("VoipHeaderForm");
  setFixedHeight(60);
  auto* lines = NewColumn(nullptr, {}, 4);
  lines->addStretch();
  lines->addWidget(name_);
  lines->addWidget(info_);
  lines->addStretch();
  auto* row = NewRow(this, {}, 8);
  row->addWidget(avatar_);
  row->addLayout(lines);
  row->addStretch();

  const bool large = size == kLarge;
  const int head = large ? 56 : 40;
  setHeadSize(head, head);
  avatar_->setWordFont(large ? 18 : 14);
  setInfoWidth(large ? 300 : 180);
  setUserNameStyle(large ? "label_018" : "label_002");
  setUserInfoStyle(large ? "label_019" : "label_020");
}

void VoipHeaderFormUI::setHeadSize(int width, int height) { avatar_->setFixedSize(width, height); }

void VoipHeaderFormUI::setInfoWidth(int width) { info_->setFixedWidth(width); }

void VoipHeaderFormUI::setUserNameStyle(const QString& object_name) { Restyle(name_, object_name); }

void VoipHeaderFormUI::setUserInfoStyle(const QString& object_name) { Restyle(info_, object_name); }

void VoipHeaderFormUI::setUserName(const std::string& name) {
  setRightLengthString(name, name_, info_->maximumWidth());
}

void VoipHeaderFormUI::setUserInfo(const std::string& info) {
  setRightLengthString(info, info_, info_->maximumWidth());
}

void VoipHeaderFormUI::setRightLengthString(const std::string& text, QLabel* label, int max_width) {
  // The font comes from the style sheet, which is otherwise applied only on showing.
  label->ensurePolished();
  label->setText(label->fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, max_width));
}

void VoipHeaderFormUI::updateInfo(const VariantPtr& record) {
  const std::string& name = Entry(record, "peer_name").asConstString();
  peer_id_ = Entry(record, "peer_id").asConstString();
  setUserName(name);
  setUserInfo(Entry(record, "peer_info").asConstString());
  avatar_->showParty(name, Entry(record, "avatar_image_path").asConstString());
}

void VoipHeaderFormUI::setAvatarImagePath(const VariantPtr& update) {
  if (Entry(update, "user_id").asConstString() != peer_id_) return;
  avatar_->replacePicture(Entry(update, "head_image").asConstString());
}

}  // namespace client_mirel
