/*
 * Generates a callback registry from one table by expanding it twice with different macros. The
 * first pass gives each row its own callback list with functions to add, remove and call; the
 * second empties the lists. A new row therefore needs no other edit here to be registered, raised
 * and cleared. Listeners are dropped singly by key or all at once.
 */
#pragma once

#include <string>

#include "Utils/callback_list.h"

// Each notice: the name that follows Reg and UnReg, the operation that raises it, its arguments.
// A client is an OVFeedClient*, a device an OVRTCMediaDevice*.
// clang-format off
#define OV_CONFERENCE_NOTICES(NOTICE)                                                            \
  NOTICE(EnterRoomSuccess, NotifyEnterRoomSuccess, )                                             \
  NOTICE(LeaveRoomWithReason, NotifyLeaveRoomWithReason, int /*code*/, const std::string&)       \
  NOTICE(ClientRenderViewOnMainScreen, NotifyClientRenderViewOnMainScreen, void* /*client*/)     \
  NOTICE(ClientRenderViewOnSmallScreen, NotifyClientRenderViewOnSmallScreen, )                   \
  NOTICE(UpdateRenderViewContent, NotifyUpdateRenderViewContent, void* /*client*/)               \
  NOTICE(ReceiveChatMsg, NotifyReceiveChatMsg, const std::string& /*from*/, const std::string&)  \
  NOTICE(NotifyAppStopShare, NotifyAppStopShare, )                                               \
  NOTICE(NetWeak, NotifyNetWeak, void* /*client*/)                                               \
  NOTICE(ExecVideoDependNet, NotifyExecVideoDependNet, void* /*client*/, bool /*show*/)          \
  NOTICE(DeviceChange, NotifyDeviceChange, )                                                     \
  NOTICE(NetConnectStatus, NotifyNetConnectStatus, bool /*connected*/)                           \
  NOTICE(InitMeetingMinute, NotifyInitMeetingMinute, )                                           \
  NOTICE(SpeakMute, NotifySpeakMute, )                                                           \
  NOTICE(ChangeVideoInput, NotifyChangeVideoInput, void* /*device*/)                             \
  NOTICE(AddClient, NotifyAddClient, void* /*client*/)                                           \
  NOTICE(RemoveClient, NotifyRemoveClient, void* /*client*/)                                     \
  NOTICE(ShareClient, NotifyShareClient, void* /*client*/)                                       \
  NOTICE(GetMaster, NotifyGetMaster, bool /*is host*/)                                           \
  NOTICE(RefreshJoin, NotifyRefreshJoin, )                                                       \
  NOTICE(WindowsListCallback, NotifyWindowsList, void* /*windows*/)                              \
  NOTICE(WindowsNotExistCallback, NotifyWindowsNotExist, )                                       \
  NOTICE(DeviceInitSuccess, NotifyDeviceInitSuccess, )
// clang-format on

/// The conference service's callback registry. For each notice above there are, for example:
///
///     int RegAddClient(std::function<void(void*)>);  // returns the key
///     void UnRegAddClient(int key);
///     void NotifyAddClient(void*);
class OVConferenceNotices {
// The row's remaining arguments become the template arguments of its list, so a row that ends in
// an empty argument yields CallbackList<>. NetWeak, for example, gives RegNetWeak, UnRegNetWeak,
// NotifyNetWeak and onNetWeak_. The raising function has a column of its own because its name does
// not always follow from the first: WindowsListCallback is raised by NotifyWindowsList. A key must
// go back to the UnReg of the same row, as no other list is searched.
#define OV_DECLARE_NOTICE(Name, NotifyName, ...)                \
 public:                                                        \
  int Reg##Name(CallbackList<__VA_ARGS__>::Callback callback) { \
    return on##Name##_.Add(std::move(callback));                \
  }                                                             \
  void UnReg##Name(int key) { on##Name##_.Remove(key); }        \
  template <typename... Args>                                   \
  void NotifyName(const Args&... args) const {                  \
    on##Name##_.Notify(args...);                                \
  }                                                             \
                                                                \
 protected:                                                     \
  CallbackList<__VA_ARGS__> on##Name##_;

  // Each row leaves the class in its protected section, which lets a derived class reach the lists
  // directly; hence the access label that opens each row and the one after the table.
  OV_CONFERENCE_NOTICES(OV_DECLARE_NOTICE)
#undef OV_DECLARE_NOTICE

 public:
  void clearAllRegCallBack() {
// Only the name is used; the variadic part swallows the raising function and the argument types.
#define OV_CLEAR_NOTICE(Name, ...) on##Name##_.Clear();
    OV_CONFERENCE_NOTICES(OV_CLEAR_NOTICE)
#undef OV_CLEAR_NOTICE
  }
};
