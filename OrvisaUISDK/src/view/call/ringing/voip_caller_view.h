/*
 * Declares the window of an outgoing call and the content view inside it: the window view passes
 * selected events on, and the content view turns them into widget calls or actions of the view
 * model.
 */
#pragma once

#include "view/call/common/call_views.h"
#include "view/call/ringing/voip_caller_view_ui.h"

namespace client_mirel {

class VoipCallerView : public CallContentView<VoipCallerViewUI> {
 public:
  using View::create;

  void create(VariantPtr record) override;
  void bind(std::shared_ptr<ViewModel> model) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

class VoipMainCallerViewUI : public CallWindowUI {
 public:
  VoipMainCallerViewUI();
};

/// The window of an outgoing call.
class VoipMainCallerView : public CallWindowView<VoipMainCallerViewUI, VoipCallerView> {
 public:
  void notify(ViewEventCode code, VariantPtr value) override;
};

}  // namespace client_mirel
