#include "base/file_path.h"
#include "base/strings.h"
#include "qnextension/component/class_factory.h"
#include "qnextension/component/qn_extension.h"
#include "quibop/chat_tool_btn.h"

class ChatToolBtnExtension final : public qnextension::ExtensionComponent<IChatToolBtn> {
 public:
  std::string GetIcon() override { return icon_; }
  std::string GetTitle() override { return title_; }
  std::string GetPageUrl() override { return page_url_; }
  void GetConversionType(std::vector<std::string>* kinds) override {
    if (kinds) *kinds = conversation_type_;
  }
  void SetConversationType(std::vector<std::string> kinds) override { conversation_type_ = std::move(kinds); }
  std::string GetId() override { return "90701C4D-27B2-4371-B563-D17A55CA1667"; }
  std::string GetName() override { return "yeyey"; }
  std::string GetDescription() override { return "IM1234"; }
  void OnClick() override {}

  HRESULT Initialization() override {
    TakeIcon(Payload("icon"));
    ValueForKey("title", title_);
    ValueForKey("url", page_url_);
    ConstraintForKey("conversationType", conversation_type_);
    return S_OK;
  }

 private:
  // A manifest must not point the host at a file outside its resources.
  void TakeIcon(const std::string& icon) {
    if (icon.empty() || base::StartsWith(icon, "/") || base::FilePath(icon).ReferencesParent()) return;
    const bool is_glyph = icon.find("res://iconfont") != std::string::npos;
    icon_ = is_glyph ? icon : base::FilePath(GetResourcesPath()).Append(icon).value();
  }

  std::string icon_ = "res://iconfont?key=e8b6";
  std::string title_ = "hihi";
  std::string page_url_;
  std::vector<std::string> conversation_type_ = {"singleChat", "groupChat"};
};

BY_CLASS_TABLE(BY_CLASS(CLSID_ChatToolBtnExtension, ChatToolBtnExtension));
