#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "base_view/common/control/custom_combobox.h"
#include "base_view/style_sheets.h"
#include "base_view/utility/i18n/text_format.h"
#include "manager/meeting_config_keys.h"
#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/controls/meeting_tool_panel_ui.h"
#include "view/controls/window_link.h"

namespace client_mirel {
namespace {

using namespace tool_panel_event;
using namespace window_link;
using Panel = MeetingToolPanelUI;

enum RangeIndex { kEverybody = 0, kLimited = 1 };

QString RangeSummary(std::size_t users, std::size_t organisations) {
  const auto format = [](const char* key, const std::vector<std::string>& counts) {
    return QString::fromStdString(FormatText(LocalizedUtf8(key), counts));
  };
  const std::string user_count = std::to_string(users);
  const std::string organisation_count = std::to_string(organisations);
  if (organisations == 0) {
    // A single user is the host, who is always included.
    return users > 1 ? format("meeting_toolbar_range_selected_users", {user_count})
                     : format("meeting_toolbar_label_onlyme", {});
  }
  return users > 0 ? format("meeting_toolbar_range_selected_all", {organisation_count, user_count})
                   : format("meeting_toolbar_range_selected_cids", {organisation_count});
}

void ReportRecording(bool on) {
  NotifyWindow(window_event::kRecording, MakeVariantMap({{"record_open", on}}));
}

}  // namespace

void MeetingToolPanelUI::connectBroadcast() {
  connect(form_.checkbox_record, &QCheckBox::toggled, this, &Panel::slotClickRecord);
  connect(form_.checkbox_live, &QCheckBox::toggled, this, &Panel::slotClickLive);
  connect(form_.range_list, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &Panel::slotClickLiveRange);
  // The list closes before it reports a choice, possibly under a pointer that is outside the panel.
  connect(form_.range_list, qOverload<int>(&QComboBox::activated), this, [this] { keepOpen(); });
  connect(form_.range_list, &CustomCombobox::signalHidePopup, this, &Panel::slotHidePopup);
  connect(form_.pushButton_range_select, &QPushButton::clicked, this, &Panel::slotRangeSelect);
  connect(form_.pushbutton_copy, &QPushButton::clicked, this, &Panel::slotClickCopy);
}

void MeetingToolPanelUI::showRecording(bool recording) {
  SetSilently(form_.checkbox_record, recording);
  Restyle(form_.label_record_icon, recording ? "label_record_002" : "label_record_001");
  form_.label_record_status->setText(
      Localized(recording ? "meeting_toolbar_label_record" : "meeting_toolbar_label_unrecord"));
}

void MeetingToolPanelUI::slotClickRecord(bool on) {
  if (!isVisible()) return;
  // A stop shows only once it is confirmed; the question may also go away unanswered.
  showRecording(true);
  if (on) {
    sendSwitch(kRecord, "record_open", true);
    startTimer();
    return;
  }
  hidePanel();
  Confirm(this,
          {LocalizedUtf8("meeting_toolbar_stop_record_1"), LocalizedUtf8("meeting_toolbar_stop_record_2"),
           LocalizedUtf8("meeting_toolbar_stop_record_3")},
          [this] { stopRecording(); });
}

void MeetingToolPanelUI::stopRecording() {
  showRecording(false);
  sendSwitch(kRecord, "record_open", false);
  // Read again: the host may have refused from inside its callback.
  ReportRecording(form_.checkbox_record->isChecked());
}

void MeetingToolPanelUI::updateOpenRecord(const VariantPtr& status) {
  if (FlagOf(status, "changeHost")) showRecording(FlagOf(status, "record_open"));
}

void MeetingToolPanelUI::slotClickLive(bool on) {
  livePanelStatus(on);
  sendSwitch(kLive, "open_live", on);
  if (on && form_.checkbox_live->isChecked()) sendLiveLimits("get");
  startTimer();
}

void MeetingToolPanelUI::livePanelStatus(bool on) {
  form_.frame_live_1->setVisible(on);
  placePanel();
  const VariantPtr state = MakeVariantMap({{"open_live", on}});
  NotifyChild(child_view::kLiveShadow, live_shadow_event::kShow, state);
  NotifyWindow(window_event::kShowAudience, state);
}

void MeetingToolPanelUI::updateOpenLive(const VariantPtr& status) {
  if (FlagOf(status, "changeHost")) form_.checkbox_live->setChecked(FlagOf(status, "live_open"));
}

void MeetingToolPanelUI::updateLiveShare(const VariantPtr& /*unused*/) {
  live_link_ready_ = form_.checkbox_live->isChecked();
}

void MeetingToolPanelUI::slotClickCopy() {
  hidePanel();
  if (live_link_ready_) {
    notifyView(kCopyLiveLink, MakeVariantMap());
  } else {
    ShowToast("meeting_toast_share_url_not_ready");
  }
}

bool MeetingToolPanelUI::rangeLimited() const { return form_.range_list->currentIndex() != kEverybody; }

void MeetingToolPanelUI::slotRangeSelect() {
  hidePanel();
  sendLiveLimits("user_set");
}

void MeetingToolPanelUI::slotHidePopup() {
  // The box also reports this whenever it is hidden itself. Its list can reach below the panel.
  const QRect list = form_.range_list->view()->window()->geometry();
  if (form_.range_list->isVisible() && !list.contains(QCursor::pos())) closeIfPointerOutside();
}

void MeetingToolPanelUI::sendLiveLimits(const char* action) {
  notifyView(kLiveLimits, MakeVariantMap({{"action", action}}));
}

void MeetingToolPanelUI::slotClickLiveRange() {
  form_.frame_range_select->setVisible(rangeLimited());
  if (!rangeLimited()) form_.pushButton_range_select->setText(getRightFixedText({}));
  placePanel();
  sendLiveLimits(rangeLimited() ? "limit" : "unlimit");
  startTimer();
}

void MeetingToolPanelUI::setPanelLiveVisiableRange(const VariantPtr& range) {
  const bool limited = FlagOf(range, "b_limited");
  form_.range_list->setCurrentIndex(limited ? kLimited : kEverybody);
  if (limited)
    form_.pushButton_range_select->setText(
        getRightFixedText(RangeSummary(ArrayOf(range, "users").size(), ArrayOf(range, "cids").size())));
  // The panel closed when the user went to pick the audience.
  if (!isOpen()) keepOpen();
}

void MeetingToolPanelUI::padRangeTextAtSetup() {
  // The panel is still hidden and has laid nothing out, but the padding needs the live section's width.
  layout()->activate();
  form_.frame_live->parentWidget()->layout()->activate();
  form_.pushButton_range_select->setText(getRightFixedText(Localized("meeting_toolbar_label_onlyme")));
}

QString MeetingToolPanelUI::getRightFixedText(QString text) const {
  // The spaces push the text towards the arrow; the 19 px are the arrow's.
  constexpr int kArrowWidth = 19;
  constexpr int kMostSpaces = 300;
  // Measured in the button's own font: in any other the spaces fall short of the arrow or push past it.
  QPushButton* button = form_.pushButton_range_select;
  button->ensurePolished();
  const QFontMetrics metrics = button->fontMetrics();
  // The caption's row may still be hidden, and unlaid; beside the stretch it gets the width it asks for.
  const int room = form_.frame_live->width() - form_.label_8->sizeHint().width() - 10;
  if (metrics.horizontalAdvance(text) > room) return text;
  for (int i = 0; i < kMostSpaces; ++i) {
    text.prepend(' ');
    if (metrics.horizontalAdvance(text) + kArrowWidth >= room) break;
  }
  return text;
}

void MeetingToolPanelUI::operateFailBind(const VariantPtr& refusal) {
  const std::string key = TextOf(refusal, "key").toStdString();
  if (key == MeetingConfigKeys::kMeetingToLive) {
    const bool was_starting = form_.checkbox_live->isChecked();
    SetSilently(form_.checkbox_live, !was_starting);
    livePanelStatus(!was_starting);
    ShowToast(was_starting ? "pv_live_open_fail" : "pv_live_close_fail");
  } else if (key == MeetingConfigKeys::kMeetingRecord) {
    const bool was_starting = form_.checkbox_record->isChecked();
    showRecording(!was_starting);
    if (!was_starting) ReportRecording(true);
    ShowToast(was_starting ? "pv_meeting_record_open_fail" : "pv_meeting_record_close_fail");
  }
}

}  // namespace client_mirel
