#pragma once

#include <string>

#include "base_view/base_view.h"
#include "base_view/variant.h"
#include "meeting_application/routes.h"

namespace client_mirel {

/// Opens, closes and looks up screens by route; the only way in which a manager or a screen
/// reaches another screen. An operation on a screen that is not there does nothing.
/// GUI thread only.
class ScreenRouter {
 public:
  void showLoadingPage();
  /// The meeting window is created hidden, and starts the join.
  void createMainView();
  /// Replaces the loading screen by the meeting window.
  void showMainView();
  void disposeMainView();
  void showLiveVisiableRange(const VariantPtr& range);

  /// `window_id` is no pointer: its value is the native id of the host's player window.
  void showLiveView(void* window_id);
  void hideLiveView();
  void disposeLiveView();

  void showVideoConfPrepareDialog(const VariantPtr& data, DialogResultHandler handler);
  void showNotifyVideoConfPrepareDialog(const VariantPtr& data, DialogResultHandler handler);
  void disposeVideoConfPrepareDialog();
  void disposeNotifyVideoConfPrepareDialog();
  void closeSelfVideoConfPrepareDialog();
  void closeSelfNotifyVideoConfPrepareDialog();
  void updateVideoConfPrepareHeadImage(const VariantPtr& image);
  bool hasVideoConfPrepareDialog() const;
  bool hasNotifyVideoConfPrepareDialog() const;

  void showVideoReserveStartDialog(const VariantPtr& data);
  void disposeVideoReserveStartDialog();

  void showMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler);
  void showLiveMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler);
  void showMuteMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler);
  void disposeMessageBoxDialog();
  void disposeLiveMessageBoxDialog();
  void disposeMuteMessageBoxDialog();

  void showVoipCallerDialog(const VariantPtr& data);
  void hideVoipCallerDialog();
  void disposeVoipCallerDialog();
  void showVoipCalleeDialog(const VariantPtr& data, DialogResultHandler handler);
  /// Asks the dialog to close; it stays until it is disposed.
  void exitVoipCalleeDialog();
  void disposeVoipCalleeDialog();
  bool hasVoipCalleeDialog() const;
  void showVoipCallerFailedDiag(const VariantPtr& data, DialogResultHandler handler);
  void disposeCallingFailedDiag();
  void updateVoipDialogHeadImage(const VariantPtr& image);
  void showVoipMainDialog();
  void disposeVoipMainDialog();
  void peerCancelCalling();
  void updateCallerStatus(const VariantPtr& status);

  /// What stands in the way of a meeting: the meeting window or a call screen.
  OpenScreenKind hasInMainView() const;
  /// What stands in the way of joining a call's room: the meeting window.
  OpenScreenKind hasInVoipView() const;
  OpenScreenKind hasInLiveView() const;
  /// What stands in the way of a new dialog: those of `hasInMainView` and the prepare dialogs.
  OpenScreenKind hasInCallingView() const;

  /// Whether a screen other than `route_name` keeps the UI alive. The loading screen and the
  /// message boxes do not.
  bool checkCloseOtherViewExist(const std::string& route_name) const;

 protected:
  /// Takes one screen away as its closing asks: the live window is only hidden.
  void removeScreen(const std::string& route_name);
  void disposeAllScreens();
};

}  // namespace client_mirel
