#pragma once

#include <string>

#include "view/controls/floating_panel.h"

class QListWidget;
class QListWidgetItem;

namespace OVUISDK {
struct ThirdAppInfo;
}

namespace client_mirel {

class QPXImage;

/// One application: its picture over its name.
class MeetingThirdPartyItemUI : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{60, 72};

  explicit MeetingThirdPartyItemUI(const OVUISDK::ThirdAppInfo& app);

  const std::string& icon() const { return icon_; }
  const std::string& appUrl() const { return app_url_; }
  /// An empty path leaves the picture as it is.
  void setIconPath(const std::string& path);

 private:
  QPXImage* picture_;
  const std::string icon_;
  const std::string app_url_;
};

/// A row of the meeting's applications; a click asks the host to open one.
class MeetingThirdPartyUI : public FloatingPanel {
  Q_OBJECT

 public:
  explicit MeetingThirdPartyUI(QWidget* parent = nullptr) : FloatingPanel(parent) {}
  void setupUi(VariantPtr value) override;

  void initItems(const VariantPtr& apps);
  void updateAppIconPicture(const VariantPtr& picture);
  void setPanelVisible(const VariantPtr& request);

 protected:
  void mouseMoveEvent(QMouseEvent* /*event*/) override { startTimer(); }

 private:
  void slotTimeOut() override { hidePanel(); }
  void slotItemClicked(QListWidgetItem* item);

  QListWidget* list_ = nullptr;
};

}  // namespace client_mirel
