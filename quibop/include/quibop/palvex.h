#pragma once

#include <functional>
#include <string>

#include "quibop/component.h"

#pragma GCC visibility push(default)

/// `data` is the strategy document as JSON; `code` is ignored. It may be called from any thread, also inside
/// the request function. Only its first call counts, and a late one does no harm.
using PalvexResponseCallback = std::function<void(int code, const std::string& data)>;
using PalvexRequestFunction = std::function<void(const PalvexResponseCallback&)>;

/// The device guard. A fetch blocks its caller until the host answers, for at most 30 seconds.
class IPalvex : public by::IBaseUnknown {
 public:
  /// Fetches the sensitive words; true when that replaced them.
  virtual bool Init(const std::wstring& appDataPath, const PalvexRequestFunction& request) = 0;
  /// Derived at every call; it may differ from the device-management SDK's number.
  virtual std::string GetQuvid() = 0;
  /// Fetches the strategy and gives its "content"."data"; empty on failure.
  virtual std::string GetWatermarkConfig() = 0;
  /// Appends the words found to `matched`, joined by commas. While the last fetch of the words has failed, it
  /// fetches first; without any words every text passes.
  virtual bool ContainsSensitiveWords(const std::wstring& text, std::wstring& matched) = 0;
};

BY_DEFINE_IID(IPalvex, "{390DEB1B-63FB-4A30-9B5D-48744CB8A6E3}");
inline constexpr CLSID CLSID_IPalvex = S2GUIDA("{280D917E-A54F-442F-8C76-74343D3C4D5D}");

#pragma GCC visibility pop
