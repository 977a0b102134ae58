#pragma once

#include <QTimer>
#include <memory>
#include <string>

#include "base_view/base_qt_ui.h"
#include "view/member_panel/list_item.h"
#include "view/member_panel/list_item_offline.h"
#include "view/member_panel/right_form.h"
#include "view/member_panel/row_list.h"

class QMenu;

namespace client_mirel {

class MeetingApplyListUI;

/// The member panel: who has joined, who is invited and, for the host, who has applied to speak.
/// It polls its view model from entering the room until the members are freed.
class MainMeetingRightViewUI : public BaseQtUI<QWidget> {
  Q_OBJECT

 public:
  explicit MainMeetingRightViewUI(QWidget* parent = nullptr);
  ~MainMeetingRightViewUI() override;
  void setupUi(VariantPtr value) override;

  // The frame, the tabs and the poll: main_meeting_right_view_ui.cpp.
  void showMeetingInfo(const VariantPtr& info);
  void getMaster(const VariantPtr& role);
  void setCanInvite(const VariantPtr& right);
  void setMeetingType(const VariantPtr& info);
  void setTabSelect(const VariantPtr& info);
  void enterRoomSuccess(const VariantPtr& unused);
  void updateMeetingInfo(const VariantPtr& change);
  void updateAppliedMemberList(const VariantPtr& list);
  /// Lets go of every member, and of whatever was about to be done to one.
  void removeClientBind(const VariantPtr& unused);
  void meetingRecordStatusChange(const VariantPtr& status);
  void meetingLiveStatusChange(const VariantPtr& status);
  void meetingApplyTalkStatusCheck(const VariantPtr& rule);
  void showApplyListTab();
  void hideApplyListTab();
  void switchApplyListTab();
  void showApplyCount(std::size_t count);

  // The two lists: right_view_lists.cpp.
  void updateMeetingMemberList(const VariantPtr& lists);
  void addOnlineMeetingMember(const VariantPtr& member);
  void removeOnlineMeetingMember(const VariantPtr& member);
  void updateOnlineMeetingMemberInfo(const VariantPtr& member);
  void updateAvatarImage(const VariantPtr& image);
  void setUserLocked(const VariantPtr& lock);
  void setMediaState(const VariantPtr& event);
  void setCanCall(const VariantPtr& right);
  void setCameraOpen(const VariantPtr& order);

 public slots:
  void slotOnMeetingRefreshTimeOut();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Tab { kJoinedTab, kAbsentTab, kApplyTab };
  using MenuAction = void (MainMeetingRightViewUI::*)(ListItem& row, OVFeedClient& member);

  void setTabCount(Tab tab, std::size_t count);
  void updateBottomBar();
  void updateSetHostAction();
  void slotInviteClick();
  void slotClickSort();
  void slotClickVideoOpen();
  void slotClickMircoClose();
  void slotClickCalling();

  void connectAbsentRow(ListItemOffline* row);
  void slotCallSelf(const ListItemOffline& row);
  void slotCallingOut();
  void showMemberCounts();
  void updateAllListItems();
  void slotItemSelectionChanged();

  // The member menu: right_view_menu.cpp.
  void setupMenu();
  QAction* newMenuAction(MenuAction handler);
  void addMenuEntry(QAction* action, const char* text_key);
  void slotCustomContextMenuRequested(const QPoint& position);
  ListItem* joinedRowOf(const std::string& user_id) const;
  void slotMenuActionCamera(ListItem& row, OVFeedClient& member);
  void slotMenuActionMicro(ListItem& row, OVFeedClient& member);
  void slotMenuActionWatchHim(ListItem& row, OVFeedClient& member);
  void slotMenuActionAllWatchHim(ListItem& row, OVFeedClient& member);
  void slotMenuActionSetMaster(ListItem& row, OVFeedClient& member);
  void slotMenuActionRemove(ListItem& row, OVFeedClient& member);
  /// `act` runs only if the member is still there, and the user still the host, when the answer comes.
  void confirmAsHost(const char* title_key, const char* question_key, const OVFeedClient& member,
                     std::function<void(OVFeedClient&)> act);

  const Ui_MainMettingRightFormUI form_;
  RowList<ListItem> joined_rows_;
  RowList<ListItemOffline> absent_rows_;
  Members online_members_;
  Members absent_members_;
  /// Made when the tab is first shown, and kept while it is hidden.
  QWidget* apply_page_ = nullptr;
  MeetingApplyListUI* apply_list_ = nullptr;
  QTimer first_refresh_timer_;
  QTimer refresh_timer_;

  QMenu* menu_ = nullptr;
  QAction* camera_action_ = nullptr;
  QAction* micro_action_ = nullptr;
  QAction* watch_action_ = nullptr;
  QAction* all_watch_action_ = nullptr;
  QAction* set_host_action_ = nullptr;
  QAction* remove_action_ = nullptr;
  /// An id, not a row: the poll rebinds the rows while the menu is open.
  std::string context_user_id_;
  /// Replacing it drops the answers to the questions asked so far.
  std::unique_ptr<QObject> question_owner_ = std::make_unique<QObject>();

  std::string locked_user_id_;
  std::string watched_user_id_;
  bool is_master_ = false;
  bool speaker_mode_ = false;
  bool camera_available_ = true;
  bool microphone_available_ = true;
  bool recording_ = false;
  bool live_ = false;
};

}  // namespace client_mirel
