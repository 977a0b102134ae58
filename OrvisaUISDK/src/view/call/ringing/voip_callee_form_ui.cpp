#include "view/call/ringing/voip_callee_form_ui.h"

#include "view/call/common/call_button.h"
#include "view/common/form_parts.h"

namespace client_mirel {

VoipCalleeFormUI::VoipCalleeFormUI()
    : tip_(NewLabel("label_002")),
      answer_(new CallButton(call_shape::kAnswer, call_icon::kAnswer, nullptr, {})),
      voice_answer_(new CallButton(call_shape::kVoiceAnswer, call_icon::kAnswer, "meeting_audio_answer",
                                   {6, 36, 70, 24})) {
  setObjectName("VoipCalleeForm");
  setFixedHeight(320);
  auto* decline = new CallButton(call_shape::kRed, call_icon::kReject, "meeting_decline", kDiscCaption);

  // The voice answer keeps its place when it is hidden, so the other buttons stay where they are.
  auto* voice_frame = NewFrame("frame_voice");
  voice_frame->setFixedHeight(51);
  NewColumn(voice_frame)->addWidget(voice_answer_);
  auto* voice_row = NewRow(nullptr, {50, 36, 50, 30});
  voice_row->addStretch();
  voice_row->addWidget(voice_frame);
  auto* buttons = NewRow(nullptr, {50, 0, 50, 0});
  buttons->addWidget(decline);
  buttons->addStretch();
  buttons->addWidget(answer_);
  auto* tip_row = NewRow(nullptr);
  tip_row->addWidget(tip_);
  tip_row->addStretch();
  auto* column = NewColumn(this, {70, 10, 70, 20});
  column->addLayout(tip_row);
  column->addStretch();
  column->addLayout(voice_row);
  column->addLayout(buttons);

  decline->onSingleClick(this, &VoipCalleeFormUI::signalClickCancel);
  answer_->onSingleClick(this, &VoipCalleeFormUI::slotClickVideo);
  voice_answer_->onSingleClick(this, &VoipCalleeFormUI::signalClickVoice);
  setVoipType(VoipTypeVideo);
}

void VoipCalleeFormUI::setVoipType(VoipType type) {
  type_ = type;
  const bool video = type == VoipTypeVideo;
  if (video) {
    answer_->setFace("images/icon-video-fill-white.svg", "meeting_video_answer", {6, 52, 70, 24});
  } else {
    answer_->setFace(call_icon::kAnswer, "meeting_answer", {18, 52, 36, 24});
  }
  voice_answer_->setVisible(video);
  tip_->setText(Localized(video ? "meeting_voip_video_tips" : "meeting_voip_voice_tips"));
}

void VoipCalleeFormUI::slotClickVideo() {
  if (type_ == VoipTypeVideo) {
    emit signalClickVideo();
  } else {
    emit signalClickVoice();
  }
}

}  // namespace client_mirel
