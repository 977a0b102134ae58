#pragma once

#include "view/common/widget_view.h"

namespace client_mirel {

class MainMeetingLiveShadowViewUI : public BaseQtUI<QWidget> {
 public:
  using BaseQtUI::BaseQtUI;

  void setupUi(VariantPtr value) override;
};

/// Outlines the part of the meeting window that a live broadcast shows.
class MainMeetingLiveShadowView : public WidgetView<MainMeetingLiveShadowViewUI> {
 public:
  using View::create;
  void create(VariantPtr value) override;
  void notify(ViewEventCode code, VariantPtr value) override;
};

}  // namespace client_mirel
