#pragma once

#include <string>
#include <vector>

#include "quibop/component.h"

#pragma GCC visibility push(default)

/// A button in a chat window's tool bar, from the payloads "icon", "title" and "url" and the constraint
/// "conversationType". Its ID, name and description are fixed.
class IChatToolBtn : public by::IBaseUnknown {
 public:
  /// A "res://iconfont" reference, or a file inside the extension's resources folder.
  virtual std::string GetIcon() = 0;
  virtual std::string GetTitle() = 0;
  virtual std::string GetPageUrl() = 0;
  /// The kinds of conversation that show the button.
  virtual void GetConversionType(std::vector<std::string>* kinds) = 0;
  virtual void SetConversationType(std::vector<std::string> kinds) = 0;
  virtual std::string GetId() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetDescription() = 0;
  /// Does nothing: the host opens the page.
  virtual void OnClick() = 0;
};

BY_DEFINE_IID(IChatToolBtn, "{96B1D891-BFAA-4E88-B9FA-CC8569F2F241}");
inline constexpr CLSID CLSID_ChatToolBtnExtension = S2GUIDA("{060FEC58-94FF-4677-AA3A-5D8BA4E3EF72}");

#pragma GCC visibility pop
