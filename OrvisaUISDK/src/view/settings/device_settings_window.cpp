/*
 * Shows the dialog for choosing camera, microphone and speaker, with a preview, an input meter and
 * two switches. setupUi makes the controls, and newDeviceBox notes each box with its DeviceKind in
 * choices_; refillDevices then fills the boxes from the device lists, and last of all the timer
 * starts, whose ticks call refresh() to update the preview and the meter. The DeviceKind constants
 * hold what differs between the devices, so one set of code serves all three. Choices take effect
 * at once, as there is no step to apply them.
 */
#include "view/settings/device_settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QListView>
#include <QProgressBar>
#include <algorithm>

#include "ConferenceManager/conference_service.h"
#include "DeviceManager/device_manager.h"
#include "Utils/user_config.h"
#include "manager/main_meeting_manager.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_setting.h"
#include "view/common/payload_reader.h"
#include "view/meeting_window/window_events.h"
#include "view/video_area/video_tile.h"

namespace client_mirel {
namespace {

using Devices = OVRTCMediaSdk::OVRTCMediaDeviceManager;

constexpr int kWidth = 480;
constexpr int kPreviewHeight = 242;
constexpr int kRefreshPeriodMs = 200;
constexpr int kFullInputLevel = 30000;
constexpr char kMirrorPreference[] = "mirror";

QCheckBox* NewCheckBox(const char* name, const char* text_key, bool checked) {
  auto* box = new QCheckBox(Localized(text_key));
  box->setObjectName(name);
  box->setProperty("look", "choice");
  // Set before the callers connect to toggled, so that the starting state is not taken for a
  // change by the user.
  box->setChecked(checked);
  return box;
}

}  // namespace

// What sets one kind of device apart. `list` is called on the SDK's device manager,
// `current_index` and `choose` on OVDeviceManager.
struct DeviceSettingsWindow::DeviceKind {
  const char* box_name;
  OVRTCMediaSdk::MediaDeviceType type;
  Devices::DeviceList (Devices::*list)() const;
  int (OVDeviceManager::*current_index)() const;
  void (OVDeviceManager::*choose)(OVDeviceManager::Device*);
};

const DeviceSettingsWindow::DeviceKind DeviceSettingsWindow::kCamera = {
    "camera_box", OVRTCMediaSdk::kMediaDeviceCamera, &Devices::GetVideoInputDevice,
    &OVDeviceManager::GetCurrentVideoInputIndex, &OVDeviceManager::SetCurrentVideoDevId};
const DeviceSettingsWindow::DeviceKind DeviceSettingsWindow::kMicrophone = {
    "microphone_box", OVRTCMediaSdk::kMediaDeviceAudioInput, &Devices::GetAudioInputDevice,
    &OVDeviceManager::GetCurrentAudioInputIndex, &OVDeviceManager::SetCurrentAudioInputDevId};
const DeviceSettingsWindow::DeviceKind DeviceSettingsWindow::kSpeaker = {
    "speaker_box", OVRTCMediaSdk::kMediaDeviceAudioOutput, &Devices::GetAudioOutputDevice,
    &OVDeviceManager::GetCurrentAudioOutputIndex, &OVDeviceManager::SetCurrentAudioOutputDevId};

DeviceSettingsWindow::DeviceSettingsWindow(QWidget* parent)
    : FramedWindow("DeviceSettingsWindow", Kind::kDialog, parent),
      refresh_timer_(kRefreshPeriodMs, true, [this] { refresh(); }) {}

void DeviceSettingsWindow::setupUi(VariantPtr value) {
  setCaption(Localized("meeting_settings_title"));
  meter_ = NewProgressLine();
  speaker_test_ = NewTextButton("speaker_test_button", ButtonLook::kSecondary,
                                Localized("meeting_settings_test_speaker"));
  connect(speaker_test_, &QPushButton::clicked, this, [] {
    // The sound is looked for beside the executable, whatever the working directory is.
    OVDeviceManager::getInstance()->StartPlayFile(QCoreApplication::applicationDirPath().toStdString() +
                                                  "/bell_ring2.wav");
  });

  // One entry for each line of the grid. The meter and the test button must exist by now, since
  // the table copies their pointers.
  const struct {
    const char* label_key;
    QWidget* control;
    QWidget* button;
  } rows[] = {
      {"meeting_settings_camera", newDeviceBox(kCamera), nullptr},
      {nullptr, newMirrorSwitch(), nullptr},
      {"meeting_settings_microphone", newDeviceBox(kMicrophone), nullptr},
      {"meeting_settings_input_level", meter_, nullptr},
      {"meeting_settings_speaker", newDeviceBox(kSpeaker), speaker_test_},
      {nullptr, newSoundCheckSwitch(), nullptr},
  };
  auto* grid = new QGridLayout;
  grid->setSpacing(12);
  grid->setColumnStretch(1, 1);
  for (const auto& row : rows) {
    // The line is the entry's distance from the start of the array, 1 for the mirror switch. This
    // works only while the loop takes entries by reference; a copy would lie elsewhere.
    const int line = static_cast<int>(&row - rows);
    if (row.label_key) grid->addWidget(NewLabel("label_005", Localized(row.label_key)), line, 0);
    // Without a button the control takes that column too: the camera box spans columns 1 and 2,
    // the speaker box only 1.
    grid->addWidget(row.control, line, 1, 1, row.button ? 1 : 2);
    if (row.button) grid->addWidget(row.button, line, 2);
  }

  QVBoxLayout* column = NewColumn(content_area_, {24, 4, 24, 24}, 16);
  column->addWidget(newPreview(PointerOf<OVFeedClient>(value, "meeting_publisher")));
  column->addLayout(grid);
  // Must follow the table, whose newDeviceBox calls fill choices_; before that there would be no
  // boxes to fill.
  refillDevices();
  fitToWidth(kWidth);
  refresh_timer_.StartOVTimer();
}

QWidget* DeviceSettingsWindow::newPreview(OVFeedClient* publisher) {
  QFrame* frame = NewFrame("frame_preview");
  frame->setFixedHeight(kPreviewHeight);
  QVBoxLayout* column = NewColumn(frame);
  // Without a publisher a label takes the picture's place and preview_ is not set, which refresh()
  // and dismiss() check for.
  if (publisher) {
    preview_ = new VideoTile(publisher, frame, VideoTile::kPictureOnly);
    column->addWidget(preview_);
  } else {
    column->addWidget(NewLabel("label_005", Localized("meeting_settings_camera_off")), 0, Qt::AlignCenter);
  }
  return frame;
}

// The handler keeps a reference to `kind`, which must therefore outlive the box, as the static
// constants do.
QComboBox* DeviceSettingsWindow::newDeviceBox(const DeviceKind& kind) {
  auto* box = new QComboBox;
  box->setObjectName(kind.box_name);
  box->setProperty("look", "field");
  box->setView(new QListView);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Looked up by id, since the list may have changed while the box was open.
  connect(box, qOverload<int>(&QComboBox::activated), this, [box, &kind](int index) {
    OVDeviceManager* manager = OVDeviceManager::getInstance();
    const std::string id = box->itemData(index).toByteArray().toStdString();
    // A device that has gone since the box was filled is not found, and the pick is then ignored.
    if (auto* device = manager->GetDeviceByAndType(id, kind.type)) (manager->*kind.choose)(device);
  });
  choices_.push_back({kind, box});
  return box;
}

void DeviceSettingsWindow::refillDevices() {
  for (const auto& [kind, box] : choices_) {
    box->clear();
    for (const auto* device : (Devices::getInstance()->*kind.list)()) {
      box->addItem(QString::fromStdString(device->name), QByteArray::fromStdString(device->id));
    }
    // Decided before the placeholder is added, which would otherwise count as a device and leave
    // an empty box enabled.
    box->setEnabled(box->count() > 0);
    if (box->count() == 0) box->addItem(Localized("meeting_settings_no_device"));
    // Keeps the index within the box: a current index of 2 with two devices left selects 1, and -1
    // stays -1, no selection. Setting it from code does not emit activated, so filling a box never
    // switches the device.
    box->setCurrentIndex(std::min((OVDeviceManager::getInstance()->*kind.current_index)(), box->count() - 1));
  }
  speaker_test_->setEnabled(Devices::getInstance()->GetAudioOutputDeviceNum() > 0);
}

QWidget* DeviceSettingsWindow::newMirrorSwitch() {
  QCheckBox* box = NewCheckBox("mirror_box", "meeting_settings_mirror",
                               UserConfig::getInstance()->GetUserPerferenceValue(kMirrorPreference));
  connect(box, &QCheckBox::toggled, this, [this](bool mirror) {
    UserConfig::getInstance()->SetUserPerference(kMirrorPreference, mirror);
    // Outside a meeting there may be no manager or service; the preference is stored all the same.
    const auto manager = MainMeetingManager::current();
    if (manager && manager->conferenceService()) manager->conferenceService()->mirror = mirror;
    refresh();
    notifyView(window_event::kMirrorChanged);
  });
  return box;
}

QWidget* DeviceSettingsWindow::newSoundCheckSwitch() {
  QCheckBox* box = NewCheckBox("sound_check_box", "meeting_settings_sound_check",
                               OVRTCMediaSetting::GetInstance()->GetDsoundDevice());
  connect(box, &QCheckBox::toggled, this, [this](bool checked) {
    // Only reports the change; unlike the mirror switch, it stores nothing here.
    notifyView(window_event::kSoundChecked, MakeVariantMap({{"b_checked", checked}}));
  });
  return box;
}

void DeviceSettingsWindow::refresh() {
  const OVFeedClient* publisher = preview_ ? preview_->client() : nullptr;
  if (!publisher) return;
  preview_->refresh();
  // Clamped first, so the meter gets 0 to 100: a level of 15000 gives 50, and 45000 counts as
  // 30000 and gives 100. Multiplying before dividing matters, as integer division would otherwise
  // give 0 for anything below full level.
  meter_->setValue(std::clamp<int>(publisher->inputLevel, 0, kFullInputLevel) * 100 / kFullInputLevel);
}

void DeviceSettingsWindow::dismiss() {
  // The timer stops first, so that no tick refreshes a released preview. deleteLater() leaves the
  // deletion to the event loop, so a handler of this window that led here can still finish.
  refresh_timer_.StopOVTimer();
  if (preview_) preview_->release();
  hide();
  deleteLater();
}

}  // namespace client_mirel
