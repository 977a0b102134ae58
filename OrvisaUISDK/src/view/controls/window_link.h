#pragma once

#include <QString>
#include <functional>
#include <string>

#include "base_view/base_view.h"

class QObject;

/// What the panels and controls ask of the meeting window around them. An event whose receiver is
/// missing is dropped.
namespace client_mirel::window_link {

enum : int {
  kShare = 1013,  // open_share
  kAskToLeave = 1016,
  kNoTalkNotice = 1019,
  kLiveSwitched = 1021,  // open_live
  kAskToMuteAll = 1028,
  kMicrophoneDenied = 1029,
  kRecordSwitched = 1030,  // record_open
  kShowApplyToast = 1034,  // apply_user_name, apply_user_count
  kHideApplyToast = 1035,
  kShowMemberPanel = 1036,
};
inline constexpr ViewEventCode kLiveShadowSwitched = 1010;  // open_live

inline constexpr char kToolBar[] = "MainMeetingToolBarView";
inline constexpr char kToolPanel[] = "MainMeetingToolPanelView";
inline constexpr char kMemberPanel[] = "MainMeetingRightView";
inline constexpr char kLiveShadow[] = "MainMeetingLiveShadowView";

void NotifyWindow(ViewEventCode code, VariantPtr value = nullptr);
void NotifyChild(const char* child_name, ViewEventCode code, VariantPtr value = nullptr);
/// Always in the success look.
void ShowToast(const char* text_key);

struct Question {
  std::string title;
  std::string content;
  std::string confirm_text;
};

/// Opens the message box. Neither handler runs once `owner` is gone.
void Confirm(QObject* owner, const Question& question, std::function<void()> on_confirm,
             std::function<void()> on_cancel = nullptr);

}  // namespace client_mirel::window_link
