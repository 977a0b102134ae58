#include "manager/toast_text.h"

#include <utility>

#include "base_view/utility/i18n/text_format.h"

namespace client_mirel {

std::string FormatToast(std::string text, const std::string& name) {
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return CutText(std::move(text));
}

}  // namespace client_mirel
