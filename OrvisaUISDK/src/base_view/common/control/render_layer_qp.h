#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <mutex>

#include "base_view/common/control/render_layer.h"
#include "base_view/common/control/render_stats.h"

/// The layer for machines without a graphics processor. It takes RGBA frames and scales them on
/// the delivery thread, so that the GUI thread only copies the finished picture.
class RenderLayerQP : public WidgetRenderLayer<QWidget> {
  Q_OBJECT

 public:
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

 private:
  QImage picture() const;

  RenderStats stats_{this};
  QTimer repaint_timer_;
  mutable std::mutex mutex_;  // Guards picture_.
  QImage picture_;
};
