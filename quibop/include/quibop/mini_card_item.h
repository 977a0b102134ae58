#pragma once

#include <map>
#include <string>

#include "quibop/component.h"

#pragma GCC visibility push(default)

/// Each member but `index_` is the payload of its name; the names come from a JSON object text.
struct MiniCardItemPluginInfo {
  int64_t index_ = 0;
  std::string id_;
  std::string btnPosition_;
  std::map<std::string, std::string> i18nName_;
  std::string openType_;
  std::string openUrl_;
  std::string visiable_;
  std::string loadType_;
};

/// A button on a user's mini profile card. `Initialization` undoes all the setters.
class IMiniCardItem : public by::IBaseUnknown {
 public:
  virtual std::string GetId() = 0;
  virtual MiniCardItemPluginInfo GetItemInfo() = 0;
  virtual void SetOpenType(const std::string& open_type) = 0;
  virtual void SetOpenUrl(const std::string& open_url) = 0;
  virtual void SetI18nName(const std::map<std::string, std::string>& names) = 0;
  virtual void SetIndex(int64_t index) = 0;
  virtual void SetVisible(const std::string& visible) = 0;
};

/// The same operations under another ID. The adapter forwards to an extension that answers either.
class IMiniCardItemExtension : public IMiniCardItem {};

BY_DEFINE_IID(IMiniCardItem, "{F36B5681-AD28-4599-B8EE-296EBD5AFA8C}");
BY_DEFINE_IID(IMiniCardItemExtension, "{4151E81E-3DC6-4299-BE4C-B3CF2E88C5DE}");
/// The adapter in extbridge.so, and the class of minicard.so.
inline constexpr CLSID CLSID_MiniCardItemExtBridge = S2GUIDA("{83DF1153-BAED-492B-9BCE-C70383499EE7}");
inline constexpr CLSID CLSID_MiniCardItemExtension = S2GUIDA("{7CB4C8DC-242A-4EFB-AE31-96B16E6CBF90}");

#pragma GCC visibility pop
