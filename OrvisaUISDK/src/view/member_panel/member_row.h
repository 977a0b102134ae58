#pragma once

#include <QWidget>
#include <string>

#include "view/member_panel/member_ref.h"

class QHBoxLayout;
class QLabel;

namespace client_mirel {

class QPXAvatar;

/// What the rows of the panel's three lists share: an avatar, a name with its tags and a line of
/// information. A list rebinds all its rows at most changes, so a row touches only what differs,
/// and one that is scrolled out of view waits until it is next painted.
class MemberRow : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{314, 68};

  /// Binds the row and refreshes it; null unbinds it.
  virtual void SetItem(OVFeedClient* client);
  /// Does nothing without a member.
  void RefreshInfo();
  OVFeedClient* GetClient() const { return member_.get(); }
  /// Until the next refresh; the wording stays.
  void SetAvatar(const std::string& path);

 protected:
  /// An invited member is never tagged as the user, and has no alternative information.
  enum class Presence { kJoined, kInvited };

  static constexpr int kNarrowTexts = 140;
  // What the row's 292 px leave beside the avatar and a joined member's camera and microphone with their
  // margins; a text may take up to 170 px, which those margins do not leave.
  static constexpr int kWideTexts = 167;

  MemberRow(const char* object_name, Presence presence, QWidget* parent);

  /// Refreshes what the subclass adds.
  virtual void refreshState(OVFeedClient& client) = 0;
  /// The part of a refresh that cannot wait for the row to come into view.
  virtual void SetTimer(const OVFeedClient& /*client*/) {}
  void paintEvent(QPaintEvent* event) override;

  /// Holds the avatar, the texts and a stretch; a subclass adds its widgets around them.
  QHBoxLayout* columns() const { return columns_; }
  QPXAvatar* avatar() const { return avatar_; }
  void setTextWidth(int width);

 private:
  void showMember();
  void SetName(const OVFeedClient& client, const OVParticipantNames& names);
  void SetInfo(const OVParticipantNames& names);
  void SetAvatar(const OVFeedClient& client, const OVParticipantNames& names);
  void fitTexts();

  const Presence presence_;
  MemberRef member_;
  QHBoxLayout* columns_ = nullptr;
  QPXAvatar* avatar_;
  QLabel* label_name_;
  QLabel* label_info_;

  // What is shown, before any eliding.
  QString name_;
  QString tags_;
  QString info_;
  QString wording_;
  std::string avatar_path_;
  bool texts_fit_ = true;
  bool out_of_date_ = false;
};

}  // namespace client_mirel
