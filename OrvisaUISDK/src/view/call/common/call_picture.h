#pragma once

#include <QObject>
#include <QTimer>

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

  /// Null unbinds. With `fit` the whole frame is shown, instead of being cropped to fill the picture.
  void bind(OVFeedClient* client, bool fit);
  void setWanted(bool wanted);
  void setGeometry(const QRect& area);

 private:
  void updateRender();

  RenderLayer* const layer_;
  /// Nothing announces that a late stream has arrived, or that the network has recovered.
  QTimer retry_timer_{this};
  bool wanted_ = false;
};

}  // namespace client_mirel
