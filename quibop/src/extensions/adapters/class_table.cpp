#include "extensions/adapters/idp_login_ext_bridge.h"
#include "extensions/adapters/mini_card_item_ext_bridge.h"
#include "extensions/adapters/navigator_item_ext_bridge.h"
#include "qnextension/component/class_factory.h"
#include "qnextension/manager/manager_facade.h"

BY_CLASS_TABLE(BY_CLASS(CLSID_ExtensionContext, ExtensionContext),
               BY_CLASS(CLSID_MiniCardItemExtBridge, MiniCardItemExtBridge),
               BY_CLASS(CLSID_IDPLoginExtBridge, IDPLoginExtBridge),
               BY_CLASS(CLSID_NavigatorItemExtBridge, NavigatorItemExtBridge));
