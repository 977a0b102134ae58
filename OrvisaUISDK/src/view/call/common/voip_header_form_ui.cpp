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
  auto* info_row = NewRow(nullptr, {}, 10);
  info_row->addWidget(info_);
  info_row->addStretch();
  auto* lines = NewColumn(nullptr, {}, 8);
  lines->addStretch();
  lines->addWidget(name_);
  lines->addLayout(info_row);
  lines->addStretch();
  auto* row = NewRow(this, {}, 8);
  row->addWidget(avatar_);
  row->addLayout(lines);
  row->addStretch();

  const bool large = size == kLarge;
  const int head = large ? 56 : 40;
  setHeadSize(head, head);
  setInfoWidth(large ? 300 : 180);
  setUserNameStyle(large ? "label_018" : "label_002");
  setUserInfoStyle(large ? "label_019" : "label_020");
}

void VoipHeaderFormUI::setHeadSize(int width, int height) { avatar_->setFixedSize(width, height); }

void VoipHeaderFormUI::setInfoWidth(int width) { info_->setFixedWidth(width); }

void VoipHeaderFormUI::setUserNameStyle(const QString& object_name) { Restyle(name_, object_name); }

void VoipHeaderFormUI::setUserInfoStyle(const QString& object_name) { Restyle(info_, object_name); }

void VoipHeaderFormUI::setUserName(const std::string& name) { name_->setText(QString::fromStdString(name)); }

// The fixed width of the line clips what does not fit.
void VoipHeaderFormUI::setUserInfo(const std::string& info) { info_->setText(QString::fromStdString(info)); }

void VoipHeaderFormUI::setRightLengthString(const std::string& text, QLabel* label, int max_width) {
  // The font comes from the style sheet, which is otherwise applied only on showing.
  label->ensurePolished();
  const QString whole = QString::fromStdString(text);
  label->setText(label->fontMetrics().horizontalAdvance(whole) > max_width
                     ? label->fontMetrics().elidedText(whole, Qt::ElideRight, max_width)
                     : whole);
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
