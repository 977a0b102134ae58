#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class OVFeedClient;
class QRect;
class QWidget;
class RenderLayer;

namespace client_mirel {

/// One party's video, which is on screen only while it is both wanted and able to play.
class CallPicture : public QObject {
 public:
  /// `parent` owns the picture, which starts hidden.
  CallPicture(const char* name, QWidget* parent);
  ~CallPicture() override;

  /// Null unbinds. With `fit` the whole frame is shown, instead of being cropped to fill the picture.
  void bind(OVFeedClient* client, bool fit);
  void setWanted(bool wanted);
  void setGeometry(const QRect& area);

  /// Whether a picture of the bound client is on the screen: none from a binding or a hide until the
  /// first frame after it has been painted, nor while the picture is hidden.
  bool showsPicture() const;
  /// Called whenever showsPicture() changes. Whoever listens shows something in the picture's place
  /// until then, and the first picture waits for a moment at which the two can change together.
  void onShowsPictureChanged(std::function<void()> handler);

 private:
  void updateRender();
  void noteShowsPicture();

  RenderLayer* const layer_;
  /// The layer is its parent's child, and may go first.
  const QPointer<QWidget> layer_widget_;
  /// Nothing announces that a late stream has arrived, or that the network has recovered.
  QTimer retry_timer_{this};
  bool wanted_ = false;
  bool shows_picture_ = false;
  std::function<void()> shows_picture_changed_;
};

}  // namespace client_mirel
