#pragma once

#include <QTest>
#include <algorithm>

#include "support/meeting_window.h"
#include "view/video_area/video_tile.h"

namespace client_mirel {

using test_support::ProcessEventsUntil;

// The colours of the synthetic devices.
inline const QColor kOwnCamera(0x2040e0);
inline const QColor kGuestCamera(0xe02020);
inline const QColor kGuestScreen(0x20c040);

/// Whether a twentieth of the widget shows that colour, give or take the codec.
inline bool Paints(QWidget& widget, const QColor& color) {
  constexpr int kSide = 20;
  const QImage picture = widget.grab().toImage().scaled(kSide, kSide);
  int matches = 0;
  for (int i = 0; i < kSide * kSide; ++i) {
    const QColor seen = picture.pixelColor(i % kSide, i / kSide);
    matches += std::max({std::abs(seen.red() - color.red()), std::abs(seen.green() - color.green()),
                         std::abs(seen.blue() - color.blue())}) < 30;
  }
  return matches >= kSide;
}

class ScreensFixture : public test_support::MeetingWindowFixture {
 protected:
  using MeetingWindowFixture::MeetingWindowFixture;

  static QRect Place(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint()), widget->size()};
  }

  /// The visible tiles in reading order.
  static QList<VideoTile*> Tiles() {
    // Looked up once: that runs the event loop, which may delete tiles.
    const QWidget& shown = window();
    QList<VideoTile*> tiles;
    for (VideoTile* tile : shown.findChildren<VideoTile*>()) {
      if (tile->isVisible() && tile->window() == &shown) tiles << tile;
    }
    std::sort(tiles.begin(), tiles.end(), [](const VideoTile* a, const VideoTile* b) {
      return std::pair(Place(a).y(), Place(a).x()) < std::pair(Place(b).y(), Place(b).x());
    });
    return tiles;
  }

  /// The first visible tile of that member; null when there is none.
  static VideoTile* TileOf(const QString& name) {
    for (VideoTile* tile : Tiles()) {
      if (tile->name() == name) return tile;
    }
    return nullptr;
  }

  [[nodiscard]] static bool SeeVideo(const QString& name, const QColor& color) {
    return ProcessEventsUntil([&] {
      VideoTile* tile = TileOf(name);
      return tile && Paints(*tile, color);
    });
  }

  [[nodiscard]] static bool SeeTiles(int count) {
    return ProcessEventsUntil([count] {
      const QList<VideoTile*> tiles = Tiles();
      return tiles.size() == count &&
             std::none_of(tiles.begin(), tiles.end(), [](VideoTile* tile) { return tile->name().isEmpty(); });
    });
  }

  [[nodiscard]] static bool SeeText(const QString& text) {
    return ProcessEventsUntil([&] { return Shows(window(), text); });
  }

  static void Resize(const QSize& size) {
    window().setGeometry({QPoint(), size});
    // Lets each tile get a frame of its new size; only screenshots depend on that.
    if (qEnvironmentVariableIsSet("SARVANE_SCREENSHOTS")) QTest::qWait(1000);
    test_support::ProcessEvents();
  }

  static QWidget& MessageBox() { return Window("MessageBoxDialogUI"); }

  /// Makes someone else the meeting's host.
  void JoinAsMember() {
    AddSilentMember("chair", "Priya Raman");
    config_.host_user_id = "user-chair";
    config_.host_name = "Priya Raman";
  }
};

}  // namespace client_mirel
