#pragma once

#include <QFrame>
#include <memory>
#include <tuple>

class OVFeedClient;
class QLabel;
class QPushButton;
class RenderLayer;

namespace client_mirel {

class CachedLook;
class Portrait;

/// One feed: its video or its member's portrait, with the name and the state marks. It takes
/// frames only while it is visible.
class VideoTile : public QFrame {
  Q_OBJECT

 public:
  /// A place that names the member itself takes the picture only.
  enum Dress { kWithMarks, kPictureOnly };

  VideoTile(OVFeedClient* client, QWidget* parent, Dress dress = kWithMarks);
  ~VideoTile() override;

  /// Null once the client is released or gone.
  OVFeedClient* client() const { return lifetime_.expired() ? nullptr : client_; }
  QString name() const { return state_.name; }
  bool showsVideo() const { return state_.video; }

  /// Reads the client's state and the mirror preference again.
  void refresh();
  /// Shows an unlock button while the member is pinned in a way that the user can undo.
  void offerUnlock(bool user_is_host);
  /// Lets go of the client at once, and deletes the tile later.
  void release();

 signals:
  void clicked();
  void unlockClicked(int pin_state);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct State {
    QString name;
    QString avatar;
    bool video = false;
    bool share = false;
    bool muted = false;
    bool speaking = false;
    bool host = false;
    bool calling = false;

    auto fields() const { return std::tie(name, avatar, video, share, muted, speaking, host, calling); }
  };

  static State StateOf(const OVFeedClient& client);
  void present(const State& state);
  void bindLayer(bool visible);
  /// Until the layer has a picture, the tile would show nothing of its member.
  void showPortraitOrPicture();
  void arrange();

  OVFeedClient* client_;
  const std::weak_ptr<const void> lifetime_;
  const bool marked_;
  State state_;

  RenderLayer* const layer_;
  Portrait* const portrait_;
  QFrame* const speaking_border_;
  QFrame* const plate_;
  CachedLook* const plate_look_;
  QLabel* const sound_mark_;
  QLabel* const name_label_;
  QLabel* const host_mark_;
  QLabel* const calling_mark_;
  QPushButton* unlock_button_ = nullptr;
};

}  // namespace client_mirel
