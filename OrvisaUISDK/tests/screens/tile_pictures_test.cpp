// What the X server shows of a tile between two pictures: never an empty tile, and never a black
// picture that the tile kept from before.

#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "Model/feed_client.h"
#include "base_view/base_view.h"
#include "base_view/common/control/render_layer.h"
#include "meeting_application/routes.h"
#include "screens/screens_fixture.h"
#include "support/close_looks.h"
#include "support/screen_capture.h"
#include "view/common/portrait.h"
#include "view/controls/control_events.h"

namespace client_mirel {
namespace {

enum class Look { kVideo, kBlack, kBare, kOther };

/// What a line through the tile's portrait shows: the camera's colour, black, nothing but the tile's
/// background, or something else, such as the portrait.
Look LookOf(const QImage& line, const QColor& camera) {
  static const QColor kBackground(0x303236);
  const auto near = [](QColor seen, QColor color, int within) {
    return std::max({std::abs(seen.red() - color.red()), std::abs(seen.green() - color.green()),
                     std::abs(seen.blue() - color.blue())}) <= within;
  };
  int video = 0;
  int black = 0;
  int bare = 0;
  const int pixels = line.width() * line.height();
  for (int i = 0; i < pixels; ++i) {
    const QColor seen = line.pixelColor(i % line.width(), i / line.width());
    video += near(seen, camera, 40);
    black += near(seen, Qt::black, 20);
    bare += near(seen, kBackground, 8);
  }
  // A share's text and a camera's subject take up much of the line.
  if (3 * video >= pixels) return Look::kVideo;
  if (10 * black >= 8 * pixels) return Look::kBlack;
  // A portrait takes a fifth of the line at least.
  if (100 * bare >= 95 * pixels) return Look::kBare;
  return Look::kOther;
}

/// Captures the line from a thread of its own every few milliseconds, whatever the GUI thread does,
/// and counts what each phase of the test saw.
class ScreenWatch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kPause{4};
  static constexpr int kLingering = 30;

  /// `looks`, if given, learns of each capture.
  ScreenWatch(QRect line, QColor camera, test_support::CloseLooks* looks = nullptr)
      : thread_([this, line, camera, looks] {
          auto last = Clock::now();
          while (!stop_) {
            QImage seen;
            try {
              seen = test_support::CaptureScreen(line);
            } catch (const std::exception& error) {
              // Linger() then waits in vain, which fails the test.
              std::cerr << error.what() << '\n';
              return;
            }
            if (looks) looks->Captured();
            const Look look = LookOf(seen, camera);
            const auto now = Clock::now();
            {
              const std::lock_guard lock(mutex_);
              ++seen_[{phase_, look}];
              ++captures_;
              longest_gap_ = std::max(longest_gap_, now - last);
              run_ = captures_ > 1 && look == run_.look ? Run{run_.phase, look, run_.length + 1}
                                                        : Run{phase_, look, 1};
              int& longest = longest_run_[{run_.phase, look}];
              longest = std::max(longest, run_.length);
              NoteLoss(look, now);
            }
            last = now;
            std::this_thread::sleep_for(kPause);
          }
        }) {}
  ~ScreenWatch() {
    stop_ = true;
    thread_.join();
    std::cout << "captured every " << kPause.count() << " ms, at most "
              << std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap_).count() << " ms apart\n";
  }
  void Enter(int phase) {
    const std::lock_guard lock(mutex_);
    phase_ = phase;
  }
  /// Watches on for a while after a change, which may come late.
  [[nodiscard]] bool Linger(int captures = kLingering) {
    std::unique_lock lock(mutex_);
    const int until = captures_ + captures;
    lock.unlock();
    return ProcessEventsUntil([this, until] {
      const std::lock_guard lock(mutex_);
      return captures_ >= until;
    });
  }
  int Count(int phase, Look look) {
    const std::lock_guard lock(mutex_);
    return seen_[{phase, look}];
  }
  /// Nothing empty, and no black that stays: black may show for a moment when the member's own black
  /// frames come late, but a picture kept from before stays until the next frame, over several captures.
  void ExpectNothingEmptyNorBlack(const char* name, int phase) {
    Report(name, phase);
    EXPECT_EQ(Count(phase, Look::kBare), 0)
        << name << ": empty in " << Count(phase, Look::kBare) << " of " << Captures(phase);
    EXPECT_LT(LongestBlack(phase), 2) << name << ": black in " << Count(phase, Look::kBlack) << " captures";
  }
  /// In captures one after the other.
  int LongestBlack(int phase) {
    const std::lock_guard lock(mutex_);
    return longest_run_[{phase, Look::kBlack}];
  }
  void Report(const char* name, int phase) {
    const Loss loss = LongestLoss(phase);
    std::cout << name << ": " << Captures(phase) << " captures, " << Count(phase, Look::kVideo) << " video, "
              << Count(phase, Look::kOther) << " portrait or other, " << Count(phase, Look::kBlack)
              << " black, " << Count(phase, Look::kBare) << " empty; black in " << LongestBlack(phase)
              << " captures in a row at most; black or empty for " << loss.captures << " captures ("
              << loss.Milliseconds() << " ms) at most\n";
  }
  /// A run of captures that showed black or nothing, which began in the phase.
  struct Loss {
    int captures = 0;
    /// From the first capture of the run to the first one after it, which bounds what a viewer saw.
    Clock::duration lasted{};
    [[nodiscard]] long long Milliseconds() const {
      return std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count();
    }
  };
  Loss LongestLoss(int phase) {
    const std::lock_guard lock(mutex_);
    return longest_loss_[phase];
  }
  int Captures(int phase) {
    int all = 0;
    for (const Look look : {Look::kVideo, Look::kBlack, Look::kBare, Look::kOther}) all += Count(phase, look);
    return all;
  }

 private:
  struct Run {
    int phase;
    Look look;
    int length;
  };

  /// Black and empty count as one: either way the member's picture is gone. Called under the mutex.
  void NoteLoss(Look look, Clock::time_point now) {
    const bool lost = look == Look::kBlack || look == Look::kBare;
    if (lost && loss_.captures == 0) {
      loss_phase_ = phase_;
      loss_since_ = now;
    }
    if (lost) {
      ++loss_.captures;
      return;
    }
    if (loss_.captures == 0) return;
    loss_.lasted = now - loss_since_;
    Loss& longest = longest_loss_[loss_phase_];
    if (loss_.lasted > longest.lasted) longest = loss_;
    loss_ = {};
  }

  std::mutex mutex_;  // Guards the members below, up to stop_.
  int phase_ = 0;
  std::map<std::pair<int, Look>, int> seen_;
  int captures_ = 0;
  Clock::duration longest_gap_{};
  Run run_{};
  std::map<std::pair<int, Look>, int> longest_run_;
  Loss loss_;
  int loss_phase_ = 0;
  Clock::time_point loss_since_;
  std::map<int, Loss> longest_loss_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// A few rows of the screen through the middle of the tile's portrait, short of its edges.
QRect LineThroughPortrait(const VideoTile& tile) {
  const auto* portrait = tile.findChild<Portrait*>();
  const int y = portrait->geometry().center().y();
  return {tile.mapToGlobal(QPoint(8, y - 1)), QSize(tile.width() - 16, 3)};
}

class TilePicturesTest : public ScreensFixture {
 protected:
  /// Until the screen shows that look through the tile that `find` gives; `where` learns the line. The
  /// tile is looked up again each time, as it may be replaced or still be finding its place.
  [[nodiscard]] static bool SeeOnScreen(const std::function<VideoTile*()>& find, Look look,
                                        const QColor& camera, QRect* where = nullptr) {
    return ProcessEventsUntil([&] {
      const VideoTile* tile = find();
      if (!tile) return false;
      const QRect line = LineThroughPortrait(*tile);
      if (LookOf(test_support::CaptureScreen(line), camera) != look) return false;
      if (where) *where = line;
      return true;
    });
  }

  static bool IsShare(const VideoTile& tile) { return tile.client() && tile.client()->isShareScreen(); }

  static void SwitchOwnCamera(bool open) {
    View::notifyPath(route::kMeeting + std::string(".MainMeetingToolBarView"), toolbar_event::kVideo,
                     MakeVariantMap({{"open_video", open}}));
  }

  /// Turns the guest's camera off and on again and again, watching their tile each time it goes off.
  /// A capture of black in passing may show; a picture lost for 50 ms may not.
  void WatchCamerasGoingOff(test_support::MeetingGuest& guest, VideoTile* tile, const QString& screenshot) {
    constexpr int kOffs = 16;
    constexpr int kMostOffs = 3 * kOffs;
    constexpr std::chrono::milliseconds kVisibleLoss{50};
    // A picture that shows for this long falls on at least one capture.
    constexpr std::chrono::milliseconds kShortestPicture{35};
    const QPointer<VideoTile> theirs = tile;
    const auto see = [&](Look look) {
      return SeeOnScreen([&] { return theirs.data(); }, look, kGuestCamera);
    };
    test_support::CloseLooks looks(kShortestPicture, "camera-off");
    ScreenWatch watch(LineThroughPortrait(*theirs), kGuestCamera, &looks);
    const std::vector<int> offs = looks.Make(kOffs, kMostOffs, [&](int off) {
      watch.Enter(off);
      guest.Do("vmute");
      ASSERT_TRUE(see(Look::kOther)) << "no portrait";
      ASSERT_TRUE(watch.Linger());
      // The member list, which refreshes on its own, has caught up by then too.
      if (off == 1 && watch.Linger(10 * ScreenWatch::kLingering)) Screenshot(window(), screenshot + "_off");
      watch.Enter(0);
      guest.Do("vunmute");
      ASSERT_TRUE(see(Look::kVideo));
      if (off == 1 && watch.Linger(10 * ScreenWatch::kLingering)) Screenshot(window(), screenshot + "_on");
      // The picture's coming back ties the loop to the grid's refreshes; this spreads the mutes over
      // their period.
      ASSERT_TRUE(watch.Linger(3 * ((off - 1) % kOffs + 1)));
    });
    int lost_offs = 0;
    int glimpsed_offs = 0;
    std::pair<int, int> captures{std::numeric_limits<int>::max(), 0};
    std::pair<long long, long long> milliseconds{std::numeric_limits<long long>::max(), 0};
    for (const int off : offs) {
      const std::string name = "camera off " + std::to_string(off);
      watch.Report(name.c_str(), off);
      const ScreenWatch::Loss loss = watch.LongestLoss(off);
      glimpsed_offs += loss.captures > 0;
      EXPECT_LT(loss.lasted, kVisibleLoss) << name << ": black or empty in " << loss.captures << " captures";
      if (loss.lasted < kVisibleLoss) continue;
      ++lost_offs;
      captures = {std::min(captures.first, loss.captures), std::max(captures.second, loss.captures)};
      milliseconds = {std::min(milliseconds.first, loss.Milliseconds()),
                      std::max(milliseconds.second, loss.Milliseconds())};
    }
    std::cout << lost_offs << " of " << offs.size() << " camera-offs went black";
    if (lost_offs > 0) {
      std::cout << ", for " << captures.first << '-' << captures.second << " captures (" << milliseconds.first
                << '-' << milliseconds.second << " ms)";
    }
    std::cout << "; " << glimpsed_offs << " showed black or nothing at all\n";
  }
};

constexpr int kTurns = 4;

TEST_F(TilePicturesTest, ACameraThatComesBackShowsNoPictureFromBefore) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  AddSilentMember("li", "李明");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  const QPointer<VideoTile> theirs = TileOf("Ada Okafor");
  const QPointer<VideoTile> own = TileOf("Morgan Ellis");

  enum Phase { kSettling, kTheirsOn, kOwnOff, kOwnOn };
  ScreenWatch their_watch(LineThroughPortrait(*theirs), kGuestCamera);
  ScreenWatch own_watch(LineThroughPortrait(*own), kOwnCamera);
  for (int turn = 0; turn < kTurns; ++turn) {
    // Black pictures that come before the meeting learns of the mute are the newest, and may show.
    their_watch.Enter(kSettling);
    guest.Do("vmute");
    ASSERT_TRUE(SeeOnScreen([&] { return theirs.data(); }, Look::kOther, kGuestCamera)) << "no portrait";
    their_watch.Enter(kTheirsOn);
    guest.Do("vunmute");
    ASSERT_TRUE(SeeOnScreen([&] { return theirs.data(); }, Look::kVideo, kGuestCamera));
    ASSERT_TRUE(their_watch.Linger());

    own_watch.Enter(kOwnOff);
    SwitchOwnCamera(false);
    ASSERT_TRUE(SeeOnScreen([&] { return own.data(); }, Look::kOther, kOwnCamera)) << "no portrait";
    ASSERT_TRUE(own_watch.Linger());
    own_watch.Enter(kOwnOn);
    SwitchOwnCamera(true);
    ASSERT_TRUE(SeeOnScreen([&] { return own.data(); }, Look::kVideo, kOwnCamera));
    ASSERT_TRUE(own_watch.Linger());
    own_watch.Enter(kSettling);
  }
  Screenshot(window(), "tiles_after_cameras");

  for (const auto& [watch, phase, name] :
       {std::tuple(&their_watch, kTheirsOn, "their camera on"),
        std::tuple(&own_watch, kOwnOff, "own camera off"), std::tuple(&own_watch, kOwnOn, "own camera on")}) {
    watch->ExpectNothingEmptyNorBlack(name, phase);
  }
}

// A muted camera sends black on purpose; the tile has to leave it for the portrait as soon as the
// meeting learns of the mute.
TEST_F(TilePicturesTest, AColleaguesCameraThatGoesOffShowsThePortraitAndNoBlack) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  WatchCamerasGoingOff(guest, TileOf("Ada Okafor"), "colleague_camera");
}

TEST_F(TilePicturesTest, TheSpeakersCameraThatGoesOffShowsThePortraitAndNoBlack) {
  config_.all_member_speech = true;
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  AddSilentMember("li", "李明");
  OpenWindow();
  meeting_.Order("member_event", {{"member", "ada"}, {"event", "talk"}});
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return Tiles()[0]->name() == "Ada Okafor" && Paints(*Tiles()[0], kGuestCamera); }));
  WatchCamerasGoingOff(guest, Tiles()[0], "speaker_camera");
}

TEST_F(TilePicturesTest, TheLargeTileIsNeverEmptyAtAChangeOfSpeaker) {
  config_.all_member_speech = true;
  AddGuest("ada", "Ada Okafor");
  AddGuest("ben", "Ben Ito");
  OpenWindow();
  ASSERT_TRUE(SeeTiles(4));
  const auto talk = [this](const char* member, const QString& name) {
    meeting_.Order("member_event", {{"member", member}, {"event", "talk"}});
    return ProcessEventsUntil(
        [&] { return Tiles()[0]->name() == name && Paints(*Tiles()[0], kGuestCamera); });
  };
  ASSERT_TRUE(talk("ada", "Ada Okafor"));
  const QRect line = LineThroughPortrait(*Tiles()[0]);

  // For the record: the screen between the two speakers' pictures.
  meeting_.Order("member_event", {{"member", "ben"}, {"event", "talk"}});
  if (ProcessEventsUntil([&] {
        return Tiles()[0]->name() == "Ben Ito" &&
               LookOf(test_support::CaptureScreen(line), kGuestCamera) == Look::kOther;
      })) {
    test_support::SavePicture(test_support::CaptureScreen({window().mapToGlobal(QPoint()), window().size()}),
                              "speaker_between_pictures");
  }

  ScreenWatch watch(line, kGuestCamera);
  for (int turn = 0; turn < kTurns; ++turn) {
    for (const auto& [member, name] : {std::pair("ben", "Ben Ito"), std::pair("ada", "Ada Okafor")}) {
      watch.Enter(0);
      ASSERT_TRUE(talk(member, name));
      ASSERT_TRUE(watch.Linger());
    }
  }
  Screenshot(window(), "speaker_after_changes");
  watch.ExpectNothingEmptyNorBlack("changes of speaker", 0);
}

// Where a tile will be is learnt from a first round, which is not watched.
TEST_F(TilePicturesTest, AShareAndTheTileAfterItAreNeverEmpty) {
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  QRect share_line;
  QRect their_line;
  const auto share = [&] {
    guest.Do("share");
    return SeeOnScreen(
        [] {
          const QList<VideoTile*> tiles = Tiles();
          return tiles.size() == 2 && IsShare(*tiles[0]) ? tiles[0] : nullptr;
        },
        Look::kVideo, kGuestScreen, &share_line);
  };
  const auto unshare = [&] {
    guest.Do("unshare");
    return SeeOnScreen(
        [] {
          const QList<VideoTile*> tiles = Tiles();
          return tiles.size() == 2 && !IsShare(*tiles[0]) ? TileOf("Ada Okafor") : nullptr;
        },
        Look::kVideo, kGuestCamera, &their_line);
  };
  ASSERT_TRUE(share());
  Screenshot(window(), "share_tiles");
  ASSERT_TRUE(unshare());

  ScreenWatch share_watch(share_line, kGuestScreen);
  ScreenWatch their_watch(their_line, kGuestCamera);
  for (int turn = 1; turn < kTurns; ++turn) {
    share_watch.Enter(1);
    ASSERT_TRUE(share());
    ASSERT_TRUE(share_watch.Linger());
    share_watch.Enter(0);
    their_watch.Enter(1);
    ASSERT_TRUE(unshare());
    ASSERT_TRUE(their_watch.Linger());
    their_watch.Enter(0);
  }
  for (const auto& [watch, name] :
       {std::pair(&share_watch, "share shown"), std::pair(&their_watch, "after the share")}) {
    watch->ExpectNothingEmptyNorBlack(name, 1);
  }
}

TEST_F(TilePicturesTest, ANewMembersTileIsNeverEmpty) {
  OpenWindow();
  QRect line;
  const auto join = [&](const std::string& member) -> test_support::MeetingGuest& {
    test_support::MeetingGuest& guest = AddGuest(member, "Bo Lind");
    EXPECT_TRUE(SeeOnScreen([] { return TileOf("Bo Lind"); }, Look::kVideo, kGuestCamera, &line));
    return guest;
  };
  const auto leave = [](test_support::MeetingGuest& guest) {
    EXPECT_EQ(guest.Leave(), 0);
    return ProcessEventsUntil([] { return !TileOf("Bo Lind"); });
  };
  test_support::MeetingGuest& first = join("bo0");
  ScreenWatch watch(line, kGuestCamera);
  ASSERT_TRUE(leave(first));
  for (int turn = 1; turn < kTurns; ++turn) {
    watch.Enter(1);
    test_support::MeetingGuest& guest = join("bo" + std::to_string(turn));
    ASSERT_TRUE(watch.Linger());
    watch.Enter(0);
    if (turn == 1) Screenshot(window(), "new_member_tile");
    ASSERT_TRUE(leave(guest));
  }
  watch.ExpectNothingEmptyNorBlack("a new member", 1);
}

// A frame that is being delivered while its layer goes must not keep the other layers from repainting,
// whether the layer goes while its member is there or after their stream has gone.
TEST_F(TilePicturesTest, LayersDestroyedWhileFramesArriveLeaveTheOthersRepainting) {
  constexpr int kLayers = 40;
  test_support::MeetingGuest& guest = AddGuest("ada", "Ada Okafor");
  OpenWindow();
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));
  OVFeedClient* const theirs = TileOf("Ada Okafor")->client();
  const auto bound_layers = [&](int count) {
    std::vector<std::unique_ptr<RenderLayer>> layers;
    for (int i = 0; i < count; ++i) {
      layers.emplace_back(RenderLayer::Create(nullptr));
      layers.back()->BindFeedClient(theirs, false);
    }
    return layers;
  };
  for (int i = 0; i < kLayers; ++i) {
    const auto layers = bound_layers(1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return layers[0]->GetFrameWidth() > 0; }));
  }
  guest.Do("vmute");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !TileOf("Ada Okafor")->showsVideo(); }));
  guest.Do("vunmute");
  ASSERT_TRUE(SeeVideo("Ada Okafor", kGuestCamera));

  auto outliving = bound_layers(kLayers);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return std::all_of(outliving.begin(), outliving.end(),
                       [](const auto& layer) { return layer->GetFrameWidth() > 0; });
  }));
  EXPECT_EQ(guest.Leave(), 0);
  ASSERT_TRUE(ProcessEventsUntil([] { return !TileOf("Ada Okafor"); }));
  outliving.clear();
  SwitchOwnCamera(false);
  ASSERT_TRUE(ProcessEventsUntil([] { return !TileOf("Morgan Ellis")->showsVideo(); }));
  SwitchOwnCamera(true);
  EXPECT_TRUE(SeeVideo("Morgan Ellis", kOwnCamera));
}

}  // namespace
}  // namespace client_mirel
