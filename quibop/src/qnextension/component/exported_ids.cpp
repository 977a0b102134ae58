#include "quibop/base_extension.h"
#include "quibop/host_ids.h"

namespace {

using namespace by;

// An inline constant is emitted, and so exported, only where its address is taken.
[[gnu::used]] const GUID* const kExportedIds[] = {
    &GUID_NULL,
    &CLSID_MDClassFactory,
    &CLSID_ComObjectFrameworkClassFactory,
    &CLSID_ComEnv,
    &CLSID_CMainRun,
    &CLSID_CObjectLoader,
    &CLSID_CProperty,
    &CLSID_CProperty_thread,
    &CLSID_CProperty2,
    &CLSID_CProperty2_thread,
    &CLSID_QNExtension,
    &__uuid_s<IBaseUnknown>::iid,
    &__uuid_s<IClassFactory__>::iid,
    &__uuid_s<IComObjectFrameworkClassFactory>::iid,
    &__uuid_s<qnextension::IBaseExtension>::iid,
    &__uuid_s<IProperty>::iid,
    &__uuid_s<IProperty2>::iid,
    &__uuid_s<IObjectLoader>::iid,
    &__uuid_s<IObjectLoaderEx>::iid,
    &__uuid_s<IOLManager>::iid,
    &__uuid_s<IOLManagerEx>::iid,
    &__uuid_s<IComRunningObjectTable>::iid,
    &__uuid_s<IComRunningObjectTableEx>::iid,
    &__uuid_s<IExit>::iid,
    &__uuid_s<IObjectRun>::iid,
    &__uuid_s<IComEnv>::iid,
    &__uuid_s<IPluginObjectMgr>::iid,
    &__uuid_s<IServerInfo>::iid,
    &__uuid_s<IServiceCtrlConnectPoint>::iid,
    &__uuid_s<IPlugin>::iid,
    &__uuid_s<IPluginRun>::iid,
};

}  // namespace
