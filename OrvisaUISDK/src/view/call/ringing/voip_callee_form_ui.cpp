#include "view/call/ringing/voip_callee_form_ui.h"

#include "view/call/common/call_button.h"
#include "view/common/form_parts.h"

namespace client_mirel {

VoipCalleeFormUI::VoipCalleeFormUI()
    : tip_(NewLabel("label_002")),
      answer_(new CallButton("voip_answer", CallButton::kGreenDisc, call_icon::kAnswer, nullptr)),
      voice_answer_(new CallButton("voip_answer_voice", CallButton::kBare, call_icon::kAnswer,
                                   "meeting_audio_answer")) {
  setObjectName("VoipCalleeForm");
  setFixedHeight(320);
  auto* decline = new CallButton("voip_decline", CallButton::kRedDisc, call_icon::kReject, "meeting_decline");

  // Columns of equal width keep the discs in place whatever the length of the captions.
  auto* buttons = new QGridLayout;
  buttons->setVerticalSpacing(30);
  buttons->addWidget(voice_answer_, 0, 2, Qt::AlignHCenter);
  buttons->addWidget(decline, 1, 0, Qt::AlignHCenter);
  buttons->addWidget(answer_, 1, 2, Qt::AlignHCenter);
  buttons->setColumnMinimumWidth(0, 150);
  buttons->setColumnStretch(1, 1);
  buttons->setColumnMinimumWidth(2, 150);
  auto* column = NewColumn(this, {64, 10, 74, 20});
  column->addWidget(tip_);
  column->addStretch();
  column->addLayout(buttons);

  decline->onSingleClick(this, &VoipCalleeFormUI::signalClickCancel);
  answer_->onSingleClick(this, &VoipCalleeFormUI::slotClickVideo);
  voice_answer_->onSingleClick(this, &VoipCalleeFormUI::signalClickVoice);
  setVoipType(VoipTypeVideo);
}

void VoipCalleeFormUI::setVoipType(VoipType type) {
  type_ = type;
  const bool video = type == VoipTypeVideo;
  answer_->setFace(video ? "images/icon-video-fill-white.svg" : call_icon::kAnswer,
                   video ? "meeting_video_answer" : "meeting_answer");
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
