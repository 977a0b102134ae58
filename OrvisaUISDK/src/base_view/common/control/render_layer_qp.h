#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base_view/common/control/render_layer.h"
#include "base_view/common/control/render_stats.h"

/// The layer for machines without a graphics processor. It takes RGBA frames and scales them on
/// the delivery thread, so that the GUI thread only copies the finished picture. It is repainted on the
/// common beat of video widgets, and while an opaque picture covers it, Qt paints nothing beneath it.
class RenderLayerQP : public WidgetRenderLayer<QWidget> {
  Q_OBJECT

 public:
  struct Scratch;

  explicit RenderLayerQP(QWidget* parent = nullptr);
  ~RenderLayerQP() override;

  void RenderView(std::unique_ptr<taurel::VideoFrame> frame) override;
  void UpdateRenderView() override;

 signals:
  void SigPaintRGB();

 public slots:
  void SlotPaintRGB();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void DropPicture() override;

 private:
  QImage picture() const;
  /// GUI thread. Takes the newest picture to be shown, unless it would need what lies beneath and
  /// `may_show_beneath` is false, or HoldsBack() keeps it.
  void TakeNewest(bool may_show_beneath);
  bool Covers(const QImage& picture) const;
  /// GUI thread. Whether what is on the screen stays instead of the newest picture, which shows nothing when
  /// `shows_nothing`: while someone stands in for the layer, the last picture or the stand-in does, for a
  /// while.
  bool HoldsBack(bool shows_nothing);
  /// Delivery thread.
  void NoteFrameTime();
  /// Any thread. How far apart frames come now; zero when none have come for a while.
  std::chrono::milliseconds FrameInterval() const;

  RenderStats stats_{this};
  std::atomic<std::int64_t> last_frame_ms_{0};  // Of the steady clock; zero before the first.
  std::atomic<int> frame_interval_ms_{0};
  std::atomic<bool> repaint_wanted_{false};
  mutable std::mutex mutex_;  // Guards picture_ and picture_shows_nothing_.
  QImage picture_;
  bool picture_shows_nothing_ = false;
  QImage shown_;  // GUI thread.
  /// GUI thread. Since when the newest pictures have shown nothing while the layer was visible.
  std::optional<std::chrono::steady_clock::time_point> nothing_since_;
  std::mutex scratch_mutex_;  // Guards *scratch_, which only deliveries use.
  const std::unique_ptr<Scratch> scratch_;
};
