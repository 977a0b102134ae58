/*
 * Builds a fixed-size notice of a title, three lines and a button. The button and the timer lead
 * to the same slot, so a notice that is ignored closes just like one that is acknowledged.
 */
#include "view/controls/meeting_recording_panel_ui.h"

#include <utility>

#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr std::chrono::seconds kShowTime{6};

}  // namespace

MeetingRecordingPanelUI::MeetingRecordingPanelUI(QWidget* parent) : QWidget(parent) {
  setupUi();
  // Without an explicit hide the notice would appear together with its parent.
  hide();
}

void MeetingRecordingPanelUI::setupUi() {
  setObjectName("MeetingRecordingPanelUI");
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(Qt::FramelessWindowHint);
  setFixedSize(246, 168);

  auto* column = NewColumn(NewFillingFrame("frame_recording_bk", this), {20, 23, 20, 10});
  column->addWidget(NewLabel("label_025", Localized("meeting_recordingbar_title")));
  // The number is the gap above each line: 8 px under the title, then 3 between the lines.
  const std::pair<const char*, int> lines[] = {{"meeting_recordingbar_content_1", 8},
                                               {"meeting_recordingbar_content_2", 3},
                                               {"meeting_recordingbar_content_3", 3}};
  for (const auto& [key, gap] : lines) {
    column->addSpacing(gap);
    column->addWidget(NewLabel("label_026", Localized(key)));
  }
  column->addSpacing(6);
  QPushButton* know = NewStyledButton("button_common_blue", Localized("meeting_recordingbar_know"), {66, 28});
  auto* button_row = NewRow(nullptr, {0, 0, 6, 0});
  button_row->addStretch();
  button_row->addWidget(know);
  column->addLayout(button_row);

  connect(know, &QPushButton::clicked, this, &MeetingRecordingPanelUI::slotClickKnow);
  connect(&timer_, &QTimer::timeout, this, &MeetingRecordingPanelUI::slotClickKnow);
}

void MeetingRecordingPanelUI::startShow() {
  // Starting a running timer restarts it, so a repeated call gives the notice its full time again.
  timer_.start(kShowTime);
  show();
  raise();
}

void MeetingRecordingPanelUI::slotClickKnow() {
  // The timer repeats, and would go on firing every six seconds behind the hidden notice.
  timer_.stop();
  hide();
}

}  // namespace client_mirel
