/*
 * Draws video frames as one textured rectangle, from three planes converted to RGB in the shader
 * or from a single RGBA picture. Accepts() has to approve a frame before Draw(), which reads the
 * planes unchecked. Clear() belongs before Draw(), because the viewport may leave parts of the
 * surface uncovered and RGBA is blended onto what is already there.
 */
#include "base_view/common/control/gl_frame_painter.h"

#include <glog/logging.h>

#include <QOpenGLShaderProgram>
#include <algorithm>

#include "taurel/video_frame.h"

#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2  // Missing from the OpenGL ES 2 headers.
#endif

namespace {

constexpr int kVertexAttribute = 0;
constexpr int kTextureAttribute = 1;
constexpr int kDefaultUnpackAlignment = 4;

// The corners run bottom left, bottom right, top left, top right, the order in which a triangle
// strip fills the rectangle.
constexpr GLfloat kVertexVertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
// Texture row 0, the first one uploaded, goes to the top of the picture.
constexpr GLfloat kTextureVertices[] = {0, 1, 1, 1, 0, 0, 1, 0};
constexpr GLfloat kTextureVerticesMirror[] = {1, 1, 0, 1, 1, 0, 0, 0};
constexpr const char* kPlaneSamplers[] = {"tex_y", "tex_u", "tex_v"};

constexpr char kVertexShader[] = R"(
attribute highp vec4 vertexIn;
attribute highp vec2 textureIn;
varying highp vec2 textureOut;
void main() {
  gl_Position = vertexIn;
  textureOut = textureIn;
})";

// Full range: Y is neither offset nor stretched.
constexpr char kI420Shader[] = R"(
varying highp vec2 textureOut;
uniform sampler2D tex_y;
uniform sampler2D tex_u;
uniform sampler2D tex_v;
void main() {
  mediump float y = texture2D(tex_y, textureOut).r;
  mediump float u = texture2D(tex_u, textureOut).r - 0.5;
  mediump float v = texture2D(tex_v, textureOut).r - 0.5;
  gl_FragColor = vec4(y + 1.403 * v, y - 0.344 * u - 0.714 * v, y + 1.770 * u, 1.0);
})";

constexpr char kRgbaShader[] = R"(
varying highp vec2 textureOut;
uniform sampler2D texture;
void main() { gl_FragColor = texture2D(texture, textureOut); })";

QSize PlaneSize(const taurel::VideoFrame& frame, size_t plane) {
  if (plane == 0) return {frame.width(), frame.height()};
  // Rounded up, so that odd sizes keep their last column and row: a 5 x 3 frame has 3 x 2 chroma
  // samples.
  return {(frame.width() + 1) / 2, (frame.height() + 1) / 2};
}

}  // namespace

bool GLFramePainter::Accepts(Layout layout, const taurel::VideoFrame& frame) {
  if ((frame.format() == taurel::kPixelFormatRGBA) != (layout == Layout::kRgba)) return false;
  const auto planes = frame.planes();
  if (layout == Layout::kRgba) return !planes.empty() && planes[0];
  const auto strides = frame.strides();
  for (size_t plane = 0; plane < std::size(kPlaneSamplers); ++plane) {
    if (plane >= planes.size() || plane >= strides.size() || !planes[plane]) return false;
    // Upload() takes the stride as its row length, which must hold at least one full row.
    if (strides[plane] < PlaneSize(frame, plane).width()) return false;
  }
  return true;
}

// A 1280 x 720 frame on an 800 x 800 surface becomes 800 x 450 at (0, 175) with fit, and 1422 x
// 800 at (-311, 0) without, where the overhang is clipped. An empty result makes Draw() do
// nothing.
QRect GLFramePainter::Viewport(QSize frame, QSizeF surface, bool fit) {
  if (frame.isEmpty() || surface.isEmpty()) return {};
  const QSizeF size =
      QSizeF(frame).scaled(surface, fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
  const QSize rounded = size.toSize();
  return {QPoint(static_cast<int>((surface.width() - rounded.width()) / 2),
                 static_cast<int>((surface.height() - rounded.height()) / 2)),
          rounded};
}

GLFramePainter::GLFramePainter(Layout layout)
    : layout_(layout), program_(std::make_unique<QOpenGLShaderProgram>()) {
  // Must come before the first gl call, since it resolves those functions for the current context.
  initializeOpenGLFunctions();
  program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
  program_->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                    layout == Layout::kI420 ? kI420Shader : kRgbaShader);
  // Locations bound here take effect only at the next link.
  program_->bindAttributeLocation("vertexIn", kVertexAttribute);
  program_->bindAttributeLocation("textureIn", kTextureAttribute);
  // The link itself runs inside the condition, so this line is more than logging. After a failure
  // Draw() returns early.
  LOG_IF(ERROR, !program_->link()) << "video shader not linked: " << program_->log().toStdString();

  for (auto& texture : textures_) {
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default filter expects mipmaps, and a texture without them would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The default, repeating, would blend the opposite edge into the border pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

GLFramePainter::~GLFramePainter() {
  for (const auto& texture : textures_) glDeleteTextures(1, &texture.name);
}

void GLFramePainter::Clear() {
  glClearColor(0, 0, 0, layout_ == Layout::kI420 ? 1 : 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLFramePainter::Draw(const taurel::VideoFrame& frame, const QRect& viewport, bool mirror) {
  if (viewport.isEmpty() || !program_->isLinked() || !program_->bind()) return;
  glViewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());

  const auto planes = frame.planes();
  if (layout_ == Layout::kRgba) {
    glEnable(GL_BLEND);
    // On the cleared surface each colour ends up scaled by its alpha: 200 at alpha 0.5 gives 100.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Upload(0, GL_RGBA, PlaneSize(frame, 0), 0, planes[0]);
    program_->setUniformValue("texture", 0);
  } else {
    const auto strides = frame.strides();
    for (size_t plane = 0; plane < textures_.size(); ++plane) {
      const int unit = static_cast<int>(plane);
      Upload(unit, GL_LUMINANCE, PlaneSize(frame, plane), strides[plane], planes[plane]);
      program_->setUniformValue(kPlaneSamplers[plane], unit);
    }
  }

  // The arrays are read from client memory during glDrawArrays, so they must stay alive until
  // then.
  program_->setAttributeArray(kVertexAttribute, kVertexVertices, 2);
  program_->setAttributeArray(kTextureAttribute, mirror ? kTextureVerticesMirror : kTextureVertices, 2);
  program_->enableAttributeArray(kVertexAttribute);
  program_->enableAttributeArray(kTextureAttribute);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GLFramePainter::Upload(int unit, GLenum format, QSize size, int row_length, const void* pixels) {
  Texture& texture = textures_[static_cast<size_t>(unit)];
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Rows may have any length; under the default alignment of 4, rows of 5 bytes would be read as
  // if 8 apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
  // A texture's size starts out invalid, so the first upload allocates storage and later ones of
  // equal size reuse it.
  if (size == texture.size) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), format, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.width(), size.height(), 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    texture.size = size;
  }
  // Both settings belong to the context and would distort later uploads by other code.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, kDefaultUnpackAlignment);
}
