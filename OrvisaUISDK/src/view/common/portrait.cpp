/*
 * Shows a person's image when it can be read and otherwise falls back on the name, deciding anew
 * at each change of person.
 */
#include "view/common/portrait.h"

#include <QImageReader>
#include <QTextBoundaryFinder>

namespace client_mirel {
namespace {

constexpr char kSilhouette[] = "res/images/image_head/default_head_avatar.png";

QString InitialOf(const QString& name) {
  // A grapheme keeps a letter and its combining accent together; an empty name gives an empty
  // initial.
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
  return name.left(characters.toNextBoundary()).toUpper();
}

}  // namespace

Portrait::Portrait(QWidget* parent) : QPXAvatar(false, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Portrait::setPerson(const QString& name, const QString& image_path) {
  const QString initial = InitialOf(name.trimmed());
  setImageWording(initial);
  if (!image_path.isEmpty() && QImageReader(image_path).canRead()) {
    setImage(image_path);
  } else {
    setImage(initial.isEmpty() ? kSilhouette : "");
  }
}

void Portrait::setDiameter(int diameter) {
  setFixedSize(diameter, diameter);
  // Multiplying before dividing keeps the integer fraction: a diameter of 40 gives 16.
  setWordFont(diameter * 2 / 5);
}

}  // namespace client_mirel
