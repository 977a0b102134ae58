#include "view/controls/meeting_recording_panel_ui.h"

#include "view/controls/widget_parts.h"
#include "view/texts.h"

namespace client_mirel {
namespace {

constexpr std::chrono::seconds kShowTime{6};

}  // namespace

MeetingRecordingPanelUI::MeetingRecordingPanelUI(QWidget* parent) : QWidget(parent) {
  setupUi();
  hide();
}

void MeetingRecordingPanelUI::setupUi() {
  using namespace parts;
  setObjectName("MeetingRecordingPanelUI");
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(Qt::FramelessWindowHint);
  setFixedSize(246, 168);

  auto* column = Box<QVBoxLayout>(FillingFrame(this, "frame_recording_bk"), 0, {20, 23, 20, 10});
  column->addWidget(Label("label_025", Text("meeting_recordingbar_title")));
  column->addSpacing(5);
  for (const char* key : {"meeting_recordingbar_content_1", "meeting_recordingbar_content_2",
                          "meeting_recordingbar_content_3"}) {
    column->addWidget(Label("label_026", Text(key)));
  }
  column->addSpacing(6);
  QPushButton* know = Button("button_common_blue", Text("meeting_recordingbar_know"), {66, 28});
  column->addWidget(know, 0, Qt::AlignRight);

  connect(know, &QPushButton::clicked, this, &MeetingRecordingPanelUI::slotClickKnow);
  connect(&timer_, &QTimer::timeout, this, &MeetingRecordingPanelUI::slotClickKnow);
}

void MeetingRecordingPanelUI::startShow() {
  timer_.start(kShowTime);
  show();
  raise();
}

void MeetingRecordingPanelUI::slotClickKnow() {
  timer_.stop();
  hide();
}

}  // namespace client_mirel
