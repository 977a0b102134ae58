#include "qnextension/component/class_factory.h"

namespace by {
namespace {

const __class_object_map* FindRow(const CLSID& clsid) {
  for (size_t i = 0; i < g_classCount; ++i) {
    if (g_mapClassObject[i].clsid == clsid) return &g_mapClassObject[i];
  }
  return nullptr;
}

}  // namespace

HRESULT TClsFactory::QueryInterface(const IID& iid, void** out) {
  return Component::QueryInterface(iid == __uuid_s<IClassFactory__>::iid ? __uuid_s<IBaseUnknown>::iid : iid,
                                   out);
}

HRESULT TClsFactory::LockServer(BOOL /*lock*/) { return S_OK; }

CLSID TClsFactory::GetAt(LONG index) {
  return index >= 0 && index < GetCount() ? g_mapClassObject[index + 1].clsid : GUID_NULL;
}

LONG TClsFactory::GetCount() { return static_cast<LONG>(g_classCount) - 1; }

LPCSTR TClsFactory::ProgIDFromCLSID(const IID& clsid) {
  const __class_object_map* row = FindRow(clsid);
  return row ? row->ProgID : "";
}

}  // namespace by

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  const by::__class_object_map* row = by::FindRow(clsid);
  return row ? row->pfnGetClassObject(iid, out) : E_INVALIDARG;
}

HRESULT DllCanUnloadNow() { return S_OK; }

HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }

__attribute__((visibility("default"))) BOOL DllMain(void* /*module*/, unsigned long /*reason*/,
                                                    void* /*reserved*/) {
  return 1;
}
