#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/member_panel/apply_list_item.h"
#include "view/member_panel/row_list.h"

class QPushButton;

namespace client_mirel {

/// The page on which the host ticks applicants and decides on them. A tick follows its user id,
/// and the applicants' clients are read only while a list is being taken over.
class MeetingApplyListUI : public QWidget {
  Q_OBJECT

 public:
  /// The numbers that the host application receives.
  enum Decision { kAgree = 1, kDecline = 2, kIgnore = 3 };

  explicit MeetingApplyListUI(QWidget* parent = nullptr);

  /// Takes pointers to `OVFeedClient`. Has the window announce a new first applicant.
  void UpdateApplyMemberList(const VariantArray& clients);
  int GetShowItemNum() const { return static_cast<int>(applicants_.size()); }

 public slots:
  /// Of the select-all box.
  void slotStateChanged(int state);

 private:
  struct Applicant {
    std::string user_id;
    ApplyListItem* row;
  };
  using UserIds = std::vector<std::string>;

  void announce(const Members& members, std::size_t count);
  UserIds checkedUserIds() const;
  void CheckStateChanged();
  void askToDecide(Decision decision, const char* text_key);
  /// Covers those of `user_ids` who are still listed.
  void NotifyDealApplyTalk(Decision decision, const UserIds& user_ids);

  RowListWidget* apply_list_;
  RowList<ApplyListItem> rows_;
  QCheckBox* select_all_;
  std::vector<QPushButton*> buttons_;
  std::vector<Applicant> applicants_;
  std::int64_t announced_apply_time_ms_ = -1;
};

}  // namespace client_mirel
