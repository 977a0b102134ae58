// What the X server shows of the call's pictures while the call comes up and when a camera comes back: the
// party's picture, or their portrait and name, and never a picture that is empty nor a moment without
// the call's window.

#include <QLabel>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Model/feed_client.h"
#include "call/connected_call.h"
#include "support/close_looks.h"
#include "support/painted_desktop.h"
#include "support/screen_capture.h"
#include "support/screen_reader.h"
#include "testing/x_desktop.h"
#include "view/call/common/call_screen_ui.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

/// Empty is the screen's background, and black a picture of nothing. No window is the bare desktop where
/// a window of the call should be.
enum class Look { kVideo, kEmpty, kBlack, kNoWindow, kOther };

/// The camera's colour over much of the band; one colour over nearly all of it, which is the screen's
/// background or a black picture; black over much of it, which is a black picture fitted into its place; or
/// something else, such as the portrait and name.
Look LookOf(const QImage& band, QRgb camera) {
  const auto near = [](int seen, int wanted) { return seen >= wanted - 0x50 && seen <= wanted + 0x50; };
  std::unordered_map<QRgb, int> colours;
  int video = 0;
  int black = 0;
  const int pixels = band.width() * band.height();
  for (int y = 0; y < band.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    for (int x = 0; x < band.width(); ++x) {
      const QRgb seen = row[x] & RGB_MASK;
      video += near(qRed(seen), qRed(camera)) && near(qGreen(seen), qGreen(camera)) &&
               near(qBlue(seen), qBlue(camera));
      black += qRed(seen) <= 0x10 && qGreen(seen) <= 0x10 && qBlue(seen) <= 0x10;
      ++colours[seen];
    }
  }
  if (3 * video >= pixels) return Look::kVideo;
  // Neither the portrait nor the screen's background has any black.
  if (2 * black >= pixels) return Look::kBlack;
  auto commonest = colours.begin();
  for (auto each = colours.begin(); each != colours.end(); ++each) {
    if (each->second > commonest->second) commonest = each;
  }
  // The portrait alone covers a fifth of the band.
  if (100 * commonest->second < 97 * pixels) return Look::kOther;
  return qRed(commonest->first) + qGreen(commonest->first) + qBlue(commonest->first) <= 0x30 ? Look::kBlack
                                                                                             : Look::kEmpty;
}

/// The colours of the cameras that the local meeting gives the user and the peer.
constexpr QRgb kOwnCamera = 0x2040e0;
constexpr QRgb kPeersCamera = 0xe02020;

/// A picture that shows for this long falls on at least one capture of a watch that keeps its rate.
constexpr milliseconds kShortestPicture{35};

/// Captures the band from a thread of its own, whatever the GUI thread does, and keeps for each phase of
/// the test how many captures looked empty or black, and for how long one after the other.
class PictureWatch {
 public:
  static constexpr milliseconds kPause{4};

  /// Captures nothing while the band is empty. `looks`, if given, learns of each capture.
  explicit PictureWatch(QRect band, QRgb camera = kPeersCamera, test_support::CloseLooks* looks = nullptr)
      : PictureWatch(
            band, [camera](const QImage& seen) { return LookOf(seen, camera); }, looks) {}
  /// `look` runs on the watch's thread.
  PictureWatch(QRect band, std::function<Look(const QImage&)> look, test_support::CloseLooks* looks = nullptr)
      : band_(band), thread_([this, look = std::move(look), looks] {
          std::optional<test_support::ScreenReader> screen;
          while (!stop_) {
            const auto [band, aim] = Band();
            if (band.isEmpty()) {
              std::this_thread::sleep_for(kPause);
              continue;
            }
            QImage seen;
            try {
              if (!screen) screen.emplace();
              seen = screen->Read(band);
            } catch (const std::exception& error) {
              // Waiting on the watch is then in vain, which fails the test.
              std::cerr << error.what() << '\n';
              return;
            }
            if (looks) looks->Captured();
            note(look(seen), Clock::now(), aim);
            std::this_thread::sleep_for(kPause);
          }
        }) {}
  ~PictureWatch() {
    stop_ = true;
    thread_.join();
    std::cout << captures_ << " captures, " << slow_ << " of them more than " << kSlow.count()
              << " ms after the one before, and at most " << longest_gap_.count() << " ms\n";
  }
  PictureWatch(const PictureWatch&) = delete;
  PictureWatch& operator=(const PictureWatch&) = delete;

  void Enter(int phase) {
    const std::lock_guard lock(mutex_);
    phase_ = phase;
  }
  /// Watches another band from now on, such as the same picture in the next call's window. What the last
  /// one showed last is forgotten.
  void Aim(QRect band) {
    const std::lock_guard lock(mutex_);
    band_ = band;
    ++aim_;
    last_ = Look::kOther;
    run_length_ = 0;
    run_since_ = Clock::now();
    run_phase_ = phase_;
  }

  /// Until the band has looked like `look` for a few captures.
  [[nodiscard]] bool Settle(Look look) {
    return ProcessEventsUntil([&] {
      const std::lock_guard lock(mutex_);
      return last_ == look && run_length_ >= kSettled;
    });
  }

  struct Tally {
    int captures = 0;
    int empty = 0;
    int black = 0;
    /// Runs of captures one after the other that all looked empty, or all black.
    int empty_runs = 0;
    int black_runs = 0;
    /// From the first capture of such a run to the first capture after it.
    milliseconds shortest_empty = milliseconds::max();
    milliseconds longest_empty{0};
    milliseconds shortest_black = milliseconds::max();
    milliseconds longest_black{0};
    int no_window = 0;
    int no_window_runs = 0;
    milliseconds longest_no_window{0};
    /// Between two captures of which the later one counts in this phase.
    milliseconds longest_gap{0};

    Tally& operator+=(const Tally& other) {
      captures += other.captures;
      empty += other.empty;
      black += other.black;
      empty_runs += other.empty_runs;
      black_runs += other.black_runs;
      shortest_empty = std::min(shortest_empty, other.shortest_empty);
      longest_empty = std::max(longest_empty, other.longest_empty);
      shortest_black = std::min(shortest_black, other.shortest_black);
      longest_black = std::max(longest_black, other.longest_black);
      no_window += other.no_window;
      no_window_runs += other.no_window_runs;
      longest_no_window = std::max(longest_no_window, other.longest_no_window);
      longest_gap = std::max(longest_gap, other.longest_gap);
      return *this;
    }
  };
  /// Of those phases together.
  Tally Of(const std::vector<int>& phases) {
    const std::lock_guard lock(mutex_);
    Tally all;
    for (const int phase : phases) all += tallies_[phase];
    return all;
  }
  void Report(const char* name, const std::vector<int>& phases) {
    const Tally tally = Of(phases);
    const auto lasting = [](milliseconds shortest, milliseconds longest) {
      return shortest > longest
                 ? std::string()
                 : " of " + std::to_string(shortest.count()) + "-" + std::to_string(longest.count()) + " ms";
    };
    std::cout << name << ": " << tally.captures << " captures, " << tally.empty << " empty in "
              << tally.empty_runs << " runs" << lasting(tally.shortest_empty, tally.longest_empty) << ", "
              << tally.black << " black in " << tally.black_runs << " runs"
              << lasting(tally.shortest_black, tally.longest_black);
    if (tally.no_window) {
      std::cout << ", " << tally.no_window << " without a window in " << tally.no_window_runs
                << " runs of up to " << tally.longest_no_window.count() << " ms";
    }
    std::cout << ", captures at most " << tally.longest_gap.count() << " ms apart\n";
  }

 private:
  static constexpr int kSettled = 5;
  /// Captures further apart than this are counted for the record.
  static constexpr milliseconds kSlow{30};

  std::pair<QRect, int> Band() {
    const std::lock_guard lock(mutex_);
    return {band_, aim_};
  }

  /// A capture of a band that the watch has since left is not counted.
  void note(Look look, Clock::time_point now, int aim) {
    const std::lock_guard lock(mutex_);
    if (aim != aim_) return;
    Tally& tally = tallies_[phase_];
    if (captures_++) {
      const auto gap = std::chrono::duration_cast<milliseconds>(now - at_);
      longest_gap_ = std::max(longest_gap_, gap);
      tally.longest_gap = std::max(tally.longest_gap, gap);
      slow_ += gap > kSlow;
    }
    at_ = now;
    ++tally.captures;
    tally.empty += look == Look::kEmpty;
    tally.black += look == Look::kBlack;
    tally.no_window += look == Look::kNoWindow;
    if (look == last_) {
      ++run_length_;
      return;
    }
    // The run that ends counts in the phase in which it began.
    Tally& began = tallies_[run_phase_];
    const auto lasted = std::chrono::duration_cast<milliseconds>(now - run_since_);
    if (last_ == Look::kEmpty) {
      began.shortest_empty = std::min(began.shortest_empty, lasted);
      began.longest_empty = std::max(began.longest_empty, lasted);
    }
    if (last_ == Look::kBlack) {
      began.shortest_black = std::min(began.shortest_black, lasted);
      began.longest_black = std::max(began.longest_black, lasted);
    }
    if (last_ == Look::kNoWindow) began.longest_no_window = std::max(began.longest_no_window, lasted);
    tally.empty_runs += look == Look::kEmpty;
    tally.black_runs += look == Look::kBlack;
    tally.no_window_runs += look == Look::kNoWindow;
    last_ = look;
    run_length_ = 1;
    run_since_ = now;
    run_phase_ = phase_;
  }

  std::mutex mutex_;  // Guards the members below, up to stop_.
  QRect band_;
  int aim_ = 0;
  int phase_ = 0;
  std::unordered_map<int, Tally> tallies_;
  int captures_ = 0;
  Clock::time_point at_;
  milliseconds longest_gap_{0};
  int slow_ = 0;
  Look last_ = Look::kOther;
  int run_length_ = 0;
  Clock::time_point run_since_;
  int run_phase_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// Another view of a feed, which counts the pictures of nothing that it is given, such as a camera sends
/// while it is off.
class PicturesOfNothing : public OVRTCMediaSdk::OVRTCRenderView {
 public:
  explicit PicturesOfNothing(OVFeedClient& client) : client_(client) { client_.PlayWithView(this, false); }
  ~PicturesOfNothing() override { client_.StopPlayWithView(this); }
  PicturesOfNothing(const PicturesOfNothing&) = delete;
  PicturesOfNothing& operator=(const PicturesOfNothing&) = delete;

  int count() const { return count_; }

  void RenderView(std::unique_ptr<taurel::VideoFrame> frame) override {
    const std::vector<const std::uint8_t*> planes = frame->planes();
    if (planes.empty() || !planes[0]) return;
    const bool packed = frame->format() == taurel::kPixelFormatRGBA;
    const int stride = frame->strides()[0];
    // Black is 16 in the luma plane.
    const int brightest = packed ? 0x10 : 0x20;
    for (int y = 0; y < frame->height(); ++y) {
      const std::uint8_t* row = planes[0] + static_cast<std::ptrdiff_t>(stride) * y;
      for (int x = 0; x < frame->width(); ++x) {
        if (packed && (row[4 * x] > brightest || row[4 * x + 1] > brightest || row[4 * x + 2] > brightest))
          return;
        if (!packed && row[x] > brightest) return;
      }
    }
    ++count_;
  }
  void UpdateRenderView() override {}

 private:
  OVFeedClient& client_;
  std::atomic<int> count_{0};
};

/// Where the peer's portrait and name stand in the large picture, in screen coordinates, short of the
/// notices that show in the middle of the picture's top.
QRect HeaderBand(const QWidget& window) {
  const QWidget& picture = *window.findChild<QWidget*>("voip_big_picture");
  return {picture.mapToGlobal(QPoint(30, 34)), QSize(250, 50)};
}

/// The user's own small picture, but for its frame.
QRect SmallPictureBand(const QWidget& window) {
  const QWidget& picture = *window.findChild<QWidget*>("voip_small_picture");
  return {picture.mapToGlobal(QPoint(0, 0)), picture.size()};
}

/// A shorter run may be the screen changing from one look to the next.
constexpr milliseconds kLongestTransition{50};

class CallPictures : public ConnectedCall {
 protected:
  /// Until the X server shows the window as Qt painted it first, which takes a while after it is mapped:
  /// the red of the hang-up button, beside its icon.
  [[nodiscard]] static bool PaintedOnScreen(const QWidget& window) {
    const QWidget& hang_up = Find(window, "meeting_voip_hangup");
    const QPoint red = hang_up.mapToGlobal(QPoint(10, 24));
    return ProcessEventsUntil([&] {
      const QRgb seen = test_support::CaptureScreen({red, QSize(1, 1)}).pixel(0, 0);
      return qRed(seen) >= 0xc0 && qGreen(seen) <= 0x90;
    });
  }

  /// Black is only reported: the picture paints the frames that it is given, whatever they show. Only the
  /// phases of looks that the watch could make closely are judged.
  static void ExpectNeverEmpty(PictureWatch& watch, const char* name, const std::vector<int>& phases) {
    watch.Report(name, phases);
    const PictureWatch::Tally tally = watch.Of(phases);
    if (phases.empty()) return;
    EXPECT_GT(tally.captures, 0) << name;
    EXPECT_LT(tally.longest_empty.count(), kLongestTransition.count())
        << name << ": " << tally.empty << " of " << tally.captures << " captures empty";
  }

  /// Ends the call and the UI, and opens the UI again for the next call, with the peer gone.
  void EndTheCall() {
    peer_.reset();
    ReopenUi();
    host_.Forget();
  }

  /// A call watched across a gap is placed again; a few calls cost seconds each.
  static constexpr int kMostCalls = 8;
  /// The camera's turns that are watched, and at most how many are made to that end.
  static constexpr int kTurns = 3;
  static constexpr int kMostTurns = 4 * kTurns;
  /// Each turn of the camera has a phase for the camera's going off and one for its coming back.
  enum Part { kOff, kOn };
  static int PhaseOf(int turn, Part part) { return 2 * turn + part; }
  static std::vector<int> PhasesOf(const std::vector<int>& turns, Part part) {
    std::vector<int> phases;
    for (const int turn : turns) phases.push_back(PhaseOf(turn, part));
    return phases;
  }

  void TurnTheOwnCameraOffAndOn();
};

TEST_F(CallPictures, TheCallerSeesThePortraitUntilThePeersFirstPicture) {
  test_support::CloseLooks looks(kShortestPicture, "call");
  PictureWatch watch({}, kPeersCamera, &looks);
  const std::vector<int> calls = looks.Make(1, kMostCalls, [&](int call) {
    if (call > 1) EndTheCall();
    QWidget& window = Connect();
    ASSERT_TRUE(PaintedOnScreen(window));
    watch.Aim(HeaderBand(window));
    looks.Begin();
    watch.Enter(call);
    // The peer has not joined yet, but is expected with the camera on.
    EXPECT_TRUE(Says(window, "meeting_voiping_waiting"));
    if (call == 1) Screenshot(window, "call_waiting_portrait");
    PeerArrives();
    EXPECT_TRUE(watch.Settle(Look::kVideo));
    watch.Enter(0);
    if (call == 1) Screenshot(window, "call_with_picture");
  });
  ExpectNeverEmpty(watch, "placing the call", calls);
}

TEST_F(CallPictures, TheCalleeSeesThePortraitUntilThePeersFirstPicture) {
  test_support::CloseLooks looks(kShortestPicture, "call");
  PictureWatch watch({}, kPeersCamera, &looks);
  const std::vector<int> calls = looks.Make(1, kMostCalls, [&](int call) {
    if (call > 1) EndTheCall();
    ASSERT_NO_FATAL_FAILURE(JoinWhileRinging(config_.meeting_uuid));
    sdk().JoinVoip(gui_, config_);
    peer_ = room_.AddGuest("peer");
    host_.on_call = [this](const std::string& called) {
      if (called == "OnVoipCallAnswered|1|0|0") sdk().JoinVoip(gui_, config_);
    };
    Click(Window(kIncomingCallWindow), "meeting_video_answer");
    QWidget& window = Window(route::kVoipMain);
    ASSERT_TRUE(PaintedOnScreen(window));
    watch.Aim(HeaderBand(window));
    looks.Begin();
    watch.Enter(call);
    EXPECT_TRUE(watch.Settle(Look::kVideo));
    watch.Enter(0);
  });
  ExpectNeverEmpty(watch, "answering the call", calls);
}

TEST_F(CallPictures, ACameraThatComesBackShowsThePortraitUntilItsFirstPicture) {
  QWidget& window = Connect();
  PeerArrives();
  test_support::CloseLooks looks(kShortestPicture, "turn of the camera");
  PictureWatch watch(HeaderBand(window), kPeersCamera, &looks);
  ASSERT_TRUE(watch.Settle(Look::kVideo));
  const std::vector<int> turns = looks.Make(kTurns, kMostTurns, [&](int turn) {
    watch.Enter(PhaseOf(turn, kOff));
    peer_->Do("vmute");
    ASSERT_TRUE(watch.Settle(Look::kOther));
    if (turn == 1) Screenshot(window, "call_camera_off_portrait");
    watch.Enter(PhaseOf(turn, kOn));
    peer_->Do("vunmute");
    if (turn == 1) {
      // The layer is shown once the camera is marked open, which is before its first frame has come.
      const QWidget& picture = *window.findChild<QWidget*>("voip_big_picture");
      EXPECT_TRUE(ProcessEventsUntil([&] { return picture.isVisible(); }));
      Screenshot(window, "call_camera_back");
    }
    ASSERT_TRUE(watch.Settle(Look::kVideo));
    watch.Enter(0);
  });
  watch.Report("camera off", PhasesOf(turns, kOff));
  ExpectNeverEmpty(watch, "camera back", PhasesOf(turns, kOn));
}

// While it is off, the user's camera sends black pictures, and the first ones after it comes back may be
// black still: they are no picture of the user, who must see their portrait until the first one that is.
void CallPictures::TurnTheOwnCameraOffAndOn() {
  // So slow that a picture of nothing, once given, is the newest for a while.
  room_.SetDevices("camera:color=2040e0,size=320x180,fps=2;microphone:tone=440;speaker");
  QWidget& window = Connect();
  PeerArrives();
  test_support::CloseLooks looks(kShortestPicture, "turn of the camera");
  PictureWatch watch(SmallPictureBand(window), kOwnCamera, &looks);
  ASSERT_TRUE(watch.Settle(Look::kVideo));
  const std::vector<int> turns = looks.Make(kTurns, kMostTurns, [&](int turn) {
    watch.Enter(PhaseOf(turn, kOff));
    Click(window, "meeting_voip_camera");
    ASSERT_TRUE(watch.Settle(Look::kOther));
    {
      // The small picture keeps up while it is hidden, and so has one of them too.
      const PicturesOfNothing nothing(*service().OwnClient());
      ASSERT_TRUE(ProcessEventsUntil([&] { return nothing.count() > 0; })) << "the camera sends no black";
    }
    watch.Enter(PhaseOf(turn, kOn));
    Click(window, "meeting_voip_camera");
    ASSERT_TRUE(watch.Settle(Look::kVideo));
    watch.Enter(0);
  });
  watch.Report("own camera off", PhasesOf(turns, kOff));
  ExpectNeverEmpty(watch, "own camera on", PhasesOf(turns, kOn));
  const PictureWatch::Tally on = watch.Of(PhasesOf(turns, kOn));
  EXPECT_EQ(on.black, 0) << "the small picture was black for up to " << on.longest_black.count() << " ms";
}

TEST_F(CallPictures, TheUsersOwnCameraComingOnShowsThePortraitUntilItsFirstPicture) {
  TurnTheOwnCameraOffAndOn();
}

TEST_F(CallPictures, TheUsersOwnCameraComingOnShowsThePortraitUntilItsFirstPictureUnderAWindowManager) {
  const test_support::WindowManager manager;
  TurnTheOwnCameraOffAndOn();
}

/// The user's camera, or the peer's, and the picture in which the user sees it.
struct Camera {
  const char* name;
  bool own;
};
constexpr Camera kCameras[] = {{"own", true}, {"peer's", false}};

/// Fast, so that a camera going off sends black the moment it is turned off.
constexpr char kOwnFastCamera[] = "camera:color=2040e0,size=320x180,fps=30;microphone:tone=440;speaker";
constexpr char kPeersFastCamera[] = "camera:color=e02020,size=320x180,fps=30;microphone:tone=880;speaker";
/// A camera in a dark room: nothing but a colour darker than any that a picture of nothing exceeds.
constexpr char kOwnDarkCamera[] = "camera:color=090909,plain,size=320x180,fps=10;microphone:tone=440;speaker";
constexpr char kPeersDarkCamera[] =
    "camera:color=090909,plain,size=320x180,fps=10;microphone:tone=880;speaker";

class CallCameras : public CallPictures {
 protected:
  /// Connects the call with the two cameras given.
  QWidget& ConnectWith(const char* own_devices, const char* peers_devices) {
    room_.SetDevices(own_devices);
    QWidget& window = Connect();
    PeerArrives(peers_devices);
    return window;
  }
  static QRect BandOf(const Camera& camera, const QWidget& window) {
    return camera.own ? SmallPictureBand(window) : HeaderBand(window);
  }
  void Turn(const Camera& camera, QWidget& window, bool on) {
    if (camera.own) return Click(window, "meeting_voip_camera");
    peer_->Do(on ? "vunmute" : "vmute");
  }

  void WatchTheCamerasGoOff();
  void WatchTheDarkCameras();
};

// A camera that is turned off sends black at once, and the pictures learn that it is off only a moment
// later. The user sees the party's picture, then their portrait, and never black in between.
void CallCameras::WatchTheCamerasGoOff() {
  constexpr int kTurnsWatched = 10;
  for (const Camera& camera : kCameras) {
    SCOPED_TRACE(camera.name);
    QWidget& window = ConnectWith(kOwnFastCamera, kPeersFastCamera);
    test_support::CloseLooks looks(kShortestPicture, "camera going off");
    PictureWatch watch(BandOf(camera, window), camera.own ? kOwnCamera : kPeersCamera, &looks);
    ASSERT_TRUE(watch.Settle(Look::kVideo));
    const std::vector<int> turns = looks.Make(kTurnsWatched, 4 * kTurnsWatched, [&](int turn) {
      if (turn > 1) {
        Turn(camera, window, true);
        ASSERT_TRUE(watch.Settle(Look::kVideo));
        looks.Begin();
      }
      watch.Enter(PhaseOf(turn, kOff));
      Turn(camera, window, false);
      ASSERT_TRUE(watch.Settle(Look::kOther));
      watch.Enter(0);
    });
    watch.Report("camera off", PhasesOf(turns, kOff));
    const PictureWatch::Tally off = watch.Of(PhasesOf(turns, kOff));
    EXPECT_GT(off.captures, 0);
    EXPECT_EQ(off.black, 0) << off.black_runs << " of " << turns.size() << " turns showed black, for up to "
                            << off.longest_black.count() << " ms";
    EndTheCall();
  }
}

TEST_F(CallCameras, ACameraGoingOffShowsThePortraitAndNeverBlack) { WatchTheCamerasGoOff(); }

TEST_F(CallCameras, ACameraGoingOffShowsThePortraitAndNeverBlackUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchTheCamerasGoOff();
}

// The pictures of a camera in a dark room are as dark as the black of one that is off. Its first ones keep
// the portrait, but after a moment they are what the camera sees.
void CallCameras::WatchTheDarkCameras() {
  /// No sooner than this after the camera comes on may its darkness replace the portrait.
  constexpr milliseconds kPortraitKept{800};
  for (const Camera& camera : kCameras) {
    SCOPED_TRACE(camera.name);
    QWidget& window = ConnectWith(kOwnDarkCamera, kPeersDarkCamera);
    PictureWatch watch(BandOf(camera, window), camera.own ? kOwnCamera : kPeersCamera);
    EXPECT_TRUE(watch.Settle(Look::kBlack)) << "the portrait stays while the camera is on";
    if (camera.own) Screenshot(window, "call_dark_camera");
    Turn(camera, window, false);
    ASSERT_TRUE(watch.Settle(Look::kOther)) << "no portrait while the camera is off";
    constexpr int kFirstMoments = 1;
    constexpr int kLater = 2;
    watch.Enter(kFirstMoments);
    const auto turned_on = Clock::now();
    Turn(camera, window, true);
    EXPECT_TRUE(ProcessEventsUntil([&] { return Clock::now() - turned_on >= kPortraitKept; }));
    watch.Enter(kLater);
    EXPECT_TRUE(watch.Settle(Look::kBlack)) << "the portrait stays while the camera is on";
    watch.Enter(0);
    watch.Report("first moments", {kFirstMoments});
    EXPECT_EQ(watch.Of({kFirstMoments}).black, 0) << "the first dark pictures replace the portrait";
    EndTheCall();
  }
}

TEST_F(CallCameras, ADarkCameraShowsWhatItSeesAfterAMoment) { WatchTheDarkCameras(); }

TEST_F(CallCameras, ADarkCameraShowsWhatItSeesAfterAMomentUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchTheDarkCameras();
}

/// Not a colour of any call window, so that a capture tells the bare desktop from a dark window.
constexpr QRgb kDesktop = 0xa0a020;
/// The connected call's small frame in its panel.
constexpr QRect kSmallFrame(540, 50, 122, 82);
/// How much of the panel around the small frame the answer's watch sees.
constexpr int kAround = 16;

bool Near(QRgb seen, QRgb wanted, int tolerance) {
  return std::abs(qRed(seen) - qRed(wanted)) <= tolerance &&
         std::abs(qGreen(seen) - qGreen(wanted)) <= tolerance &&
         std::abs(qBlue(seen) - qBlue(wanted)) <= tolerance;
}

/// The bare desktop; another window of the call; or the connected call's small picture: the user's camera,
/// their portrait, or, when the portrait's place is empty or black, neither.
bool ShowsTheDesktop(const QImage& band) {
  int desktop = 0;
  for (int y = 0; y < band.height(); ++y) {
    for (int x = 0; x < band.width(); ++x) desktop += Near(band.pixel(x, y), kDesktop, 0x10);
  }
  return 10 * desktop >= 9 * band.width() * band.height();
}

/// Only the connected call has a light border there: white at 30% over a line that the frame's dark inside
/// covers in part, and whatever lies beneath in the rest, the call's blue or the colleague's picture. The
/// line just above the frame shows what lies beneath, the one just below its inside. Its corners are rounded.
bool ShowsTheSmallFrame(const QImage& band) {
  const QRect frame(QPoint(kAround, kAround), kSmallFrame.size());
  const int from = frame.left() + 3;
  const int to = frame.right() - 3;
  const auto over = [](int value) { return (7 * value + 3 * 255) / 10; };
  const auto between = [&](int line, int beneath, int inside) {
    constexpr int kTolerance = 0x20;
    return line >= std::min(over(beneath), over(inside)) - kTolerance &&
           line <= std::max(over(beneath), over(inside)) + kTolerance;
  };
  int border = 0;
  for (int x = from; x <= to; ++x) {
    const QRgb line = band.pixel(x, frame.top());
    const QRgb beneath = band.pixel(x, frame.top() - 1);
    const QRgb inside = band.pixel(x, frame.top() + 1);
    // Over white, a white border could not be told from no border.
    border += !Near(line, beneath, 0x10) && between(qRed(line), qRed(beneath), qRed(inside)) &&
              between(qGreen(line), qGreen(beneath), qGreen(inside)) &&
              between(qBlue(line), qBlue(beneath), qBlue(inside));
  }
  return 5 * border >= 4 * (to - from + 1);
}

Look AnswerLookOf(const QImage& band) {
  if (ShowsTheDesktop(band)) return Look::kNoWindow;
  if (!ShowsTheSmallFrame(band)) return Look::kOther;
  const QRect frame(QPoint(kAround, kAround), kSmallFrame.size());
  const QImage picture = band.copy(frame.adjusted(1, 1, -1, -1));
  // The whole frame is fitted into the small picture, bars and all, and the camera shows a figure too.
  int camera = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) camera += Near(picture.pixel(x, y), kOwnCamera, 0x50);
  }
  if (5 * camera >= picture.width() * picture.height()) return Look::kVideo;
  // The portrait stands above the name, which shows whatever the picture does.
  return LookOf(picture.copy(0, 0, picture.width(), picture.height() * 2 / 3), kOwnCamera);
}

/// The answer turns the ringing window into the connected call's, in which the user's own small picture
/// soon shows their camera. Until it does, the screen shows a window of the call, and the small picture
/// the user's portrait.
class CallAnswers : public CallPictures {
 protected:
  static constexpr int kAnswersToWatch = 2;
  static constexpr int kMostCalls = 5;

  /// Another open screen keeps the UI alive from one call to the next; hidden, it lies under none of them.
  void KeepUiAliveUnseen() {
    KeepUiAlive();
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  }

  /// False, and the answer does not count, when the watch could not look often enough.
  bool WatchTheAnswer(QWidget& ringing, const std::function<void()>& answer, const char* name) {
    const QPoint panel = ringing.mapToGlobal(QPoint((ringing.width() - kCallPanelSize.width()) / 2,
                                                    (ringing.height() - kCallPanelSize.height()) / 2));
    const QRect frame(panel + kSmallFrame.topLeft(), kSmallFrame.size());
    PictureWatch watch(frame.adjusted(-kAround, -kAround, kAround, kAround), AnswerLookOf);
    EXPECT_TRUE(watch.Settle(Look::kOther)) << name << ": the call does not ring on the screen";
    constexpr int kAnswer = 1;
    watch.Enter(kAnswer);
    answer();
    QWidget& window = Window(route::kVoipMain);
    // What the user sees the moment the call's window is shown.
    test_support::SavePicture(test_support::CaptureScreen(window.frameGeometry()),
                              QString("call_answer_") + name);
    const QWidget& small_frame = *window.findChild<QWidget*>("frame_bk_3");
    EXPECT_EQ(QRect(small_frame.mapToGlobal(QPoint()), small_frame.size()), frame)
        << name << ": the watch looks in the wrong place";
    if (!watch.Settle(Look::kVideo)) {
      ADD_FAILURE() << name << ": the user's camera never shows";
      test_support::SavePicture(
          test_support::CaptureScreen(frame.adjusted(-kAround, -kAround, kAround, kAround)),
          QString("call_answer_unseen_") + name);
    }
    watch.Enter(0);
    watch.Report(name, {kAnswer});
    const PictureWatch::Tally tally = watch.Of({kAnswer});
    if (test_support::kWatchKeepsItsRate && tally.longest_gap >= kLookedInVain) return false;
    EXPECT_EQ(tally.no_window, 0) << name << ": no window of the call for " << tally.longest_no_window.count()
                                  << " ms";
    EXPECT_LT(tally.longest_empty.count(), kLongestTransition.count())
        << name << ": the small picture was empty in " << tally.empty << " captures";
    EXPECT_LT(tally.longest_black.count(), kLongestTransition.count())
        << name << ": the small picture was black in " << tally.black << " captures";
    return true;
  }

  void WatchTheCalleesAnswers(const char* name);
  void WatchThePeersAnswers(const char* name);
  void WatchTheCallersPreview(const char* name);

  void HangUp() {
    Click(Window(route::kVoipMain), "meeting_voip_hangup");
    EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen(route::kVoipMain); }));
    peer_.reset();
  }

 private:
  /// Captures this far apart could miss a moment without a window; such a look is made again.
  static constexpr milliseconds kLookedInVain{35};
};

void CallAnswers::WatchTheCalleesAnswers(const char* name) {
  const test_support::PaintedDesktop desktop(kDesktop);
  KeepUiAliveUnseen();
  host_.on_call = [this](const std::string& call) {
    if (call == "OnVoipCallAnswered|1|0|0") sdk().JoinVoip(gui_, config_);
  };
  int watched = 0;
  for (int call = 0; call < kMostCalls && watched < kAnswersToWatch; ++call) {
    ASSERT_NO_FATAL_FAILURE(JoinWhileRinging(config_.meeting_uuid));
    sdk().JoinVoip(gui_, config_);
    peer_ = room_.AddGuest("peer");
    QWidget& ringing = Window(kIncomingCallWindow);
    watched += WatchTheAnswer(
        ringing, [&] { Click(ringing, "meeting_video_answer"); }, name);
    HangUp();
  }
  EXPECT_EQ(watched, kAnswersToWatch) << "too few answers could be watched closely enough";
}

void CallAnswers::WatchThePeersAnswers(const char* name) {
  const test_support::PaintedDesktop desktop(kDesktop);
  KeepUiAliveUnseen();
  int watched = 0;
  for (int call = 0; call < kMostCalls && watched < kAnswersToWatch; ++call) {
    host_.Forget();
    QWidget& outgoing = PlaceCall();
    sdk().JoinVoip(gui_, config_);
    WaitFor("OnEnterRoomSuccess");
    watched += WatchTheAnswer(
        outgoing, [&] { Relay("joinMeeting"); }, name);
    HangUp();
  }
  EXPECT_EQ(watched, kAnswersToWatch) << "too few answers could be watched closely enough";
}

/// The bare desktop; the connected call's window; the calling window with the user's camera behind its
/// texts; or the calling window without it.
Look PreviewLookOf(const QImage& band) {
  if (ShowsTheDesktop(band)) return Look::kNoWindow;
  if (ShowsTheSmallFrame(band)) return Look::kOther;
  int camera = 0;
  for (int y = 0; y < band.height(); ++y) {
    for (int x = 0; x < band.width(); ++x) camera += Near(band.pixel(x, y), kOwnCamera, 0x50);
  }
  return 5 * camera >= band.width() * band.height() ? Look::kVideo : Look::kEmpty;
}

// The caller's own camera fills the calling window, and stays there as long as the window does, until the
// connected call's window replaces it.
void CallAnswers::WatchTheCallersPreview(const char* name) {
  const test_support::PaintedDesktop desktop(kDesktop);
  KeepUiAliveUnseen();
  test_support::CloseLooks looks(kShortestPicture, "answer");
  PictureWatch watch({}, PreviewLookOf, &looks);
  constexpr int kAnswersWatched = 4;
  const std::vector<int> answers = looks.Make(kAnswersWatched, 4 * kAnswersWatched, [&](int answer) {
    host_.Forget();
    QWidget& outgoing = PlaceCall();
    sdk().JoinVoip(gui_, config_);
    WaitFor("OnEnterRoomSuccess");
    const QPoint panel = outgoing.mapToGlobal(QPoint((outgoing.width() - kCallPanelSize.width()) / 2,
                                                     (outgoing.height() - kCallPanelSize.height()) / 2));
    watch.Aim(QRect(panel + kSmallFrame.topLeft(), kSmallFrame.size())
                  .adjusted(-kAround, -kAround, kAround, kAround));
    ASSERT_TRUE(watch.Settle(Look::kVideo)) << "the calling window shows no camera";
    if (answer == 1) Screenshot(outgoing, QString("call_preview_") + name);
    looks.Begin();
    watch.Enter(answer);
    Relay("joinMeeting");
    const QPointer<QWidget> calling = &outgoing;
    EXPECT_TRUE(ProcessEventsUntil([&] { return !calling; })) << "the calling window stays";
    QWidget& window = Window(route::kVoipMain);
    EXPECT_TRUE(ProcessEventsUntil([&] { return watch.Of({answer}).captures > 0; }));
    EXPECT_TRUE(watch.Settle(Look::kOther)) << "the connected call is not on the screen";
    watch.Enter(0);
    Click(window, "meeting_voip_hangup");
    EXPECT_TRUE(ProcessEventsUntil([] { return !IsOpen(route::kVoipMain); }));
  });
  watch.Report(name, answers);
  const PictureWatch::Tally tally = watch.Of(answers);
  EXPECT_GT(tally.captures, 0);
  EXPECT_EQ(tally.no_window, 0) << "no window of the call for " << tally.longest_no_window.count() << " ms";
  EXPECT_EQ(tally.empty, 0) << "the calling window without the camera in " << tally.empty_runs << " of "
                            << answers.size() << " answers, for up to " << tally.longest_empty.count()
                            << " ms";
}

TEST_F(CallAnswers, TheCallersOwnCameraStaysAsLongAsTheCallingWindow) { WatchTheCallersPreview("bare"); }

TEST_F(CallAnswers, TheCallersOwnCameraStaysAsLongAsTheCallingWindowUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchTheCallersPreview("managed");
}

TEST_F(CallAnswers, TheCalleesAnswerKeepsTheCallAndTheUsersPortraitOnTheScreen) {
  WatchTheCalleesAnswers("callee");
}

TEST_F(CallAnswers, ThePeersAnswerKeepsTheCallAndTheUsersPortraitOnTheScreen) {
  WatchThePeersAnswers("caller");
}

// A window manager maps a new window later, and the call's windows must wait for it.
TEST_F(CallAnswers, TheCalleesAnswerKeepsTheCallAndTheUsersPortraitOnTheScreenUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchTheCalleesAnswers("callee_managed");
}

TEST_F(CallAnswers, ThePeersAnswerKeepsTheCallAndTheUsersPortraitOnTheScreenUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchThePeersAnswers("caller_managed");
}

/// The bare desktop, or a window of the call over it.
Look WindowLookOf(const QImage& band) { return ShowsTheDesktop(band) ? Look::kNoWindow : Look::kOther; }

/// A call that fails turns the calling window into the failed-call dialog, and the screen shows one or the
/// other all along.
class CallFailures : public CallAnswers {
 protected:
  struct Failure {
    const char* name;
    /// Else the host reports that the peer declined.
    bool rings_out;
  };
  static constexpr Failure kFailures[] = {{"declined", false}, {"rung_out", true}};

  void WatchTheFailures(const char* desktop_name) {
    const test_support::PaintedDesktop desktop(kDesktop);
    KeepUiAliveUnseen();
    test_support::CloseLooks looks(kShortestPicture, "failed call");
    PictureWatch watch({}, WindowLookOf, &looks);
    int failure_number = 0;
    for (const Failure& failure : kFailures) {
      SCOPED_TRACE(failure.name);
      const int phases = 100 * ++failure_number;
      if (failure.rings_out) ShortenTimeOut();
      const std::vector<int> calls = looks.Make(1, kMostCalls, [&](int call) {
        host_.Forget();
        const QPointer<QWidget> calling = &PlaceCall();
        // Inside the panel, and beside the header, the texts and the buttons.
        const QRect band(calling->mapToGlobal(QPoint(30, 120)), QSize(660, 40));
        watch.Aim(band);
        ASSERT_TRUE(watch.Settle(Look::kOther)) << "the call is not placed on the screen";
        looks.Begin();
        watch.Enter(phases + call);
        if (!calling) {
          // The call rang out while the watch was still finding it, as a slow machine can take longer than
          // the time-out to get there.
          looks.Missed();
          ASSERT_TRUE(ProcessEventsUntil([] { return IsOpen(route::kVoipFailedDialog); }));
          Click(Window(route::kVoipFailedDialog), "meeting_voip_close");
          ASSERT_TRUE(ProcessEventsUntil([] { return !IsOpen(route::kVoipFailedDialog); }));
          return;
        }
        if (!failure.rings_out) sdk().UpdateVoipCallerStatus("", "refuseCalling");
        ASSERT_TRUE(ProcessEventsUntil([&] { return !calling; })) << "the calling window stays";
        QWidget& failed = Window(route::kVoipFailedDialog);
        EXPECT_EQ(QRect(failed.mapToGlobal(QPoint(30, 120)), band.size()), band)
            << "the watch looks in the wrong place";
        ASSERT_TRUE(watch.Settle(Look::kOther)) << "the failed-call dialog is not on the screen";
        watch.Enter(0);
        if (call == 1) {
          test_support::SavePicture(test_support::CaptureScreen(failed.frameGeometry()),
                                    QString("call_failed_") + failure.name + "_" + desktop_name);
        }
        Click(failed, "meeting_voip_close");
        ASSERT_TRUE(ProcessEventsUntil([] { return !IsOpen(route::kVoipFailedDialog); }));
      });
      std::vector<int> watched;
      for (const int call : calls) watched.push_back(phases + call);
      watch.Report(failure.name, watched);
      const PictureWatch::Tally tally = watch.Of(watched);
      EXPECT_GT(tally.captures, 0);
      EXPECT_EQ(tally.no_window, 0) << "no window of the call for " << tally.longest_no_window.count()
                                    << " ms";
    }
  }
};

TEST_F(CallFailures, TheFailedCallDialogTakesTheCallingWindowsPlace) { WatchTheFailures("bare"); }

TEST_F(CallFailures, TheFailedCallDialogTakesTheCallingWindowsPlaceUnderAWindowManager) {
  const test_support::WindowManager manager;
  WatchTheFailures("managed");
}

}  // namespace
}  // namespace client_mirel
