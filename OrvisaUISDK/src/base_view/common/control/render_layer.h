#pragma once

#include <atomic>
#include <functional>

#include "base_view/common/control/feed_binding.h"
#include "rtcsdk/render_view.h"

class OVFeedClient;
class QWidget;

/// The widget that shows one feed's video. Frames arrive on an engine thread; everything declared
/// here is for the GUI thread. Either the layer or its client may be destroyed first.
class RenderLayer : public OVRTCMediaSdk::OVRTCRenderView {
 public:
  /// The layer that GlobalData::RENDERMODE asks for, owned by `parent`.
  static RenderLayer* Create(QWidget* parent);

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetGeometry(int x, int y, int width, int height) = 0;
  virtual void Move(int x, int y) = 0;
  virtual void Resize(int width, int height) = 0;
  virtual int X() = 0;
  virtual int Y() = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;
  /// The size of the last frame; -1 before the first.
  virtual int GetFrameWidth() = 0;
  virtual int GetFrameHeight() = 0;
  /// Whether the whole picture is fitted into the widget instead of being cropped to fill it.
  virtual bool GetIsShare() = 0;
  virtual QWidget* GetWidget() = 0;

  /// Null unbinds. Binding the same client again only refreshes the share and mirror flags; binding
  /// another drops the picture of the one before.
  void BindFeedClient(OVFeedClient* client, bool flag);
  OVFeedClient* GetWidgetFeedClient() const { return binding_.client(); }
  /// Reads the mirror preference again.
  void SetNeedMirror();
  /// Overrides the share flag until the next binding.
  void SetIsShare(bool is_share) { is_share_ = is_share; }
  void SetScaling(float scaling) { scaling_ = scaling; }

  /// Whether a picture is on the screen. There is none from the moment the layer is bound to another
  /// client or hidden until the first frame after that has been painted.
  bool ShowsPicture() const { return shows_picture_; }
  /// Called whenever ShowsPicture() changes.
  void OnShowsPictureChanged(std::function<void()> handler) { shows_picture_changed_ = std::move(handler); }

 protected:
  RenderLayer();

  /// Forgets the picture kept, so that the layer shows nothing until its next frame.
  virtual void DropPicture() = 0;
  void NoteShowsPicture(bool shows);
  /// Someone shows something else in the layer's place until it has a picture.
  bool CoveredUntilPicture() const { return StoodInFor() && !shows_picture_; }
  /// Someone shows something else in the layer's place whenever it has no picture.
  bool StoodInFor() const { return static_cast<bool>(shows_picture_changed_); }

  std::atomic<bool> need_mirror_{false};
  std::atomic<bool> is_share_{false};
  float scaling_;

 private:
  FeedBinding binding_{this};
  bool shows_picture_ = false;
  std::function<void()> shows_picture_changed_;
};

/// RenderLayer's widget operations, carried out by the Qt base class `Widget`.
template <typename Widget>
class WidgetRenderLayer : public Widget, public RenderLayer {
 public:
  explicit WidgetRenderLayer(QWidget* parent) : Widget(parent) {}

  void Show() override { this->show(); }
  void Hide() override { this->hide(); }
  void SetGeometry(int x, int y, int width, int height) override { this->setGeometry(x, y, width, height); }
  void Move(int x, int y) override { this->move(x, y); }
  void Resize(int width, int height) override { this->resize(width, height); }
  int X() override { return this->x(); }
  int Y() override { return this->y(); }
  int Width() override { return this->width(); }
  int Height() override { return this->height(); }
  int GetFrameWidth() override { return frame_width_; }
  int GetFrameHeight() override { return frame_height_; }
  bool GetIsShare() override { return is_share_; }
  QWidget* GetWidget() override { return this; }

 protected:
  std::atomic<int> frame_width_{-1};
  std::atomic<int> frame_height_{-1};
};
