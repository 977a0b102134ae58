#pragma once

#include <QOpenGLFunctions>
#include <QRect>
#include <array>
#include <memory>

class QOpenGLShaderProgram;

namespace taurel {
class VideoFrame;
}

/// The shaders and textures that draw frames of one pixel layout. Construct, use and destroy it
/// with the same OpenGL context current.
class GLFramePainter : protected QOpenGLFunctions {
 public:
  enum class Layout { kI420, kRgba };

  /// Whether the frame has this layout and every plane that the layout needs.
  static bool Accepts(Layout layout, const taurel::VideoFrame& frame);
  /// The picture centred on a surface: whole with `fit`, otherwise covering the surface.
  static QRect Viewport(QSize frame, QSizeF surface, bool fit);

  explicit GLFramePainter(Layout layout);
  ~GLFramePainter();

  void Clear();
  void Draw(const taurel::VideoFrame& frame, const QRect& viewport, bool mirror);

 private:
  struct Texture {
    GLuint name = 0;
    QSize size;
  };

  void Upload(int unit, GLenum format, QSize size, int row_length, const void* pixels);

  const Layout layout_;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  std::array<Texture, 3> textures_;
};
