/*
 * Draws a member into a row and avoids work for what has not changed or cannot be seen. SetItem
 * and RefreshInfo either show the member at once or set out_of_date_, which paintEvent later
 * clears. showMember first records the full texts, then lets fitTexts cut them to the label width,
 * and finishes with the avatar and the subclass's state. The stored full texts serve both to
 * detect changes and to cut again at another width.
 */
#include "view/member_panel/member_row.h"

#include <utility>

#include "OrvisaUISDK/global_data.h"
#include "base_view/common/control/px_avatar.h"
#include "base_view/view_helper.h"
#include "view/common/avatar_wording.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr int kNamePx = 14;
constexpr int kInfoPx = 12;

// Returns a reference to one of its arguments, so both must outlive its use.
const std::string& FirstFilled(const std::string& preferred, const std::string& other) {
  return preferred.empty() ? other : preferred;
}

QString OrParticipant(const std::string& name) {
  return name.empty() ? Localized("meeting_participant") : QString::fromStdString(name);
}

/// The name and its tags in brackets; only the name is ever cut, to leave `reserve` pixels beside the tags.
QString NameWithTags(const QString& name, const QString& tags, int width, int reserve) {
  const QFontMetrics metrics(getTextFont(kNamePx));
  if (tags.isEmpty()) return metrics.elidedText(name, Qt::ElideRight, width);
  const int tags_width = metrics.horizontalAdvance(tags);
  // With 167 px, tags of 40 and a reserve of 20, a name of 120 px fits whole (160), while one of
  // 150 (190) is cut to 107.
  const QString shown = width < metrics.horizontalAdvance(name) + tags_width
                            ? metrics.elidedText(name, Qt::ElideRight, width - tags_width - reserve)
                            : name;
  return shown + " (" + tags + ")";
}

/// True when that was a change.
template <class Value>
bool Assign(Value& shown, const Value& wanted) {
  if (shown == wanted) return false;
  shown = wanted;
  return true;
}

}  // namespace

MemberRow::MemberRow(const char* object_name, Presence presence, QWidget* parent)
    : QWidget(parent),
      presence_(presence),
      avatar_(new QPXAvatar(true)),
      label_name_(NewLabel("label_name")),
      label_info_(NewLabel("label_info")) {
  setObjectName(object_name);
  setFixedSize(kSize);
  avatar_->setFixedSize(40, 40);
  // Fixed sizes keep a new text from laying the row out again.
  label_name_->setFixedSize(kWideTexts, 21);
  label_info_->setFixedSize(kWideTexts, 18);
  auto* line = NewFrame("frame_row_line");
  line->setFixedHeight(1);

  // The heights fill the row exactly: 13 + 21 + 3 + 18 + 12 = 67, and the line below adds 1 to
  // make 68.
  auto* texts = NewColumn(nullptr, {10, 13, 0, 12}, 3);
  texts->addWidget(label_name_);
  texts->addWidget(label_info_);
  columns_ = NewRow(nullptr);
  columns_->addWidget(avatar_);
  columns_->addLayout(texts);
  columns_->addStretch();
  auto* rows = NewColumn(this, {11, 0, 11, 0});
  rows->addLayout(columns_);
  rows->addWidget(line);
}

// Unbinding with null leaves the old texts in place, as showMember returns early without a member.
void MemberRow::SetItem(OVFeedClient* client) {
  member_ = client;
  RefreshInfo();
}

// A row without a parent is a window and counts as visible, which also keeps parentWidget() from
// being used when null. In a parent 400 px high, a row at y = 408 waits, while one at y = -30
// still reaches down to 38 and is shown now.
void MemberRow::RefreshInfo() {
  // A list hides the rows out of sight, and leaves them where they last stood.
  out_of_date_ = !isWindow() && (isHidden() || !parentWidget()->rect().intersects(geometry()));
  if (!out_of_date_) showMember();
  if (const OVFeedClient* client = GetClient()) SetTimer(*client);
}

// The flag is cleared before the refresh, so repaints caused by the new texts do not refresh
// again.
void MemberRow::paintEvent(QPaintEvent* /*event*/) {
  // The children are painted after this.
  if (std::exchange(out_of_date_, false)) showMember();
}

// One copy of the participant feeds name, information and avatar, so they agree. fitTexts follows
// both text setters to cut the texts once.
void MemberRow::showMember() {
  OVFeedClient* client = GetClient();
  if (!client) return;
  const OVParticipant record = client->participant();
  SetName(*client, record);
  SetInfo(record);
  fitTexts();
  SetAvatar(*client, record);
  refreshState(*client);
}

// Tags appear in a fixed order, host before the user's own tag. texts_fit_ is cleared only on a
// real change, which is what spares the labels at most refreshes.
void MemberRow::SetName(const OVFeedClient& client, const OVParticipantNames& names) {
  const std::string& name =
      GlobalData::LANGUAGE == 0 ? FirstFilled(names.translationName, names.displayName) : names.displayName;
  QStringList tags;
  if (client.isHost) tags << Localized("meeting_host");
  if (client.local && presence_ == Presence::kJoined) tags << Localized("meeting_me");
  if (Assign(name_, OrParticipant(name))) texts_fit_ = false;
  if (Assign(tags_, tags.join(", "))) texts_fit_ = false;
}

// For language 1 the order is memberInfo, then alternativeInfo for a joined member, then
// fallbackInfo. For other languages it is translationInfo, memberInfo, fallbackInfo. If they are
// all empty, "-" is shown.
void MemberRow::SetInfo(const OVParticipantNames& names) {
  std::string info = names.memberInfo;
  if (GlobalData::LANGUAGE != 1) {
    info = FirstFilled(names.translationInfo, info);
  } else if (presence_ == Presence::kJoined) {
    info = FirstFilled(info, names.alternativeInfo);
  }
  info = FirstFilled(info, names.fallbackInfo);
  if (Assign(info_, QString::fromStdString(info.empty() ? "-" : info))) texts_fit_ = false;
}

// The wording comes from the display name and is empty as long as the client has an avatar path.
void MemberRow::SetAvatar(const OVFeedClient& client, const OVParticipantNames& names) {
  const QString wording = client.avatar.empty() ? AvatarWording(OrParticipant(names.displayName)) : QString();
  if (Assign(wording_, wording)) avatar_->setImageWording(wording_);
  if (client.avatar != avatar_path_) SetAvatar(client.avatar);
}

void MemberRow::SetAvatar(const std::string& path) {
  avatar_path_ = path;
  avatar_->setImage(QString::fromStdString(path));
}

// The name label's width stands for both labels, since they are always resized together.
void MemberRow::setTextWidth(int width) {
  if (label_name_->width() == width) return;
  label_name_->setFixedWidth(width);
  label_info_->setFixedWidth(width);
  texts_fit_ = false;
  fitTexts();
}

// Cuts from the stored full texts, not from the labels, so a widened label gets its lost
// characters back.
void MemberRow::fitTexts() {
  if (std::exchange(texts_fit_, true)) return;
  // Invited members' rows have only the host tag, and need no room beside it.
  const int reserve = presence_ == Presence::kInvited ? 0 : 20;
  label_name_->setText(NameWithTags(name_, tags_, label_name_->width(), reserve));
  label_info_->setText(
      QFontMetrics(getTextFont(kInfoPx)).elidedText(info_, Qt::ElideRight, label_info_->width()));
}

}  // namespace client_mirel
