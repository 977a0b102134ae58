#pragma once

#include <cstddef>
#include <exception>
#include <iterator>
#include <memory>

#include "qnextension/component/unknown_imp.h"

namespace by {

struct __attribute__((visibility("default"))) __class_object_map {
  CLSID clsid;
  HRESULT (*pfnGetClassObject)(const IID& iid, void** out);
  char ProgID[100];
};

/// Each module defines these two with `BY_CLASS_TABLE`.
extern __attribute__((visibility("default"))) const __class_object_map g_mapClassObject[];
extern const size_t g_classCount;

/// All that a factory does besides creating objects; it is the same for every class of a module.
class TClsFactory : public Component<IComObjectFrameworkClassFactory> {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override;
  HRESULT LockServer(BOOL lock) override;
  CLSID GetAt(LONG index) override;
  LONG GetCount() override;
  LPCSTR ProgIDFromCLSID(const IID& clsid) override;
};

template <typename CLS>
class TStdClsFactory final : public TClsFactory {
 public:
  static HRESULT GetClassObject(const IID& iid, void** out) {
    return Create<TStdClsFactory>(nullptr, iid, out, [](TStdClsFactory&) { return S_OK; });
  }

  HRESULT CreateInstance(IBaseUnknown* outer, const IID& iid, void** out) override {
    return Create<CLS>(outer, iid, out, [](CLS&) { return S_OK; });
  }

  HRESULT CreateInstance(IBaseUnknown* prot, IBaseUnknown* outer, const IID& iid, void** out) override {
    return Create<CLS>(outer, iid, out, [=](CLS& object) { return object.init_class(prot, outer); });
  }

 private:
  // Until the query has handed out the first reference, the object belongs to this function alone.
  template <typename Object, typename Initialise>
  static HRESULT Create(IBaseUnknown* outer, const IID& iid, void** out, Initialise initialise) try {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (outer && iid != __uuid_s<IBaseUnknown>::iid) return E_INVALIDARG;

    auto object = std::make_unique<Object>();
    HRESULT result = initialise(*object);
    if (result == S_OK) result = object->QueryInterface(iid, out);
    if (result == S_OK) object.release();
    return result;
  } catch (const std::exception&) {
    return E_FAIL;
  }
};

/// The placeholder behind `CLSID_MDClassFactory`.
class CNullObjcetUnkown final : public Component<IBaseUnknown> {
 public:
  HRESULT init_class(IBaseUnknown* /*prot*/, IBaseUnknown* outer) { return outer ? E_INVALIDARG : S_OK; }
};

/// Taking the constant's address makes the module export it.
template <const CLSID& kClsid>
struct ExportedClsid {
  [[gnu::used]] static inline const CLSID* const address = &kClsid;
  static constexpr CLSID value = (static_cast<void>(&address), kClsid);
};

}  // namespace by

#define BY_CLASS(clsid, Class) \
  { by::ExportedClsid<clsid>::value, &by::TStdClsFactory<Class>::GetClassObject, #Class ".1" }

#define BY_CLASS_TABLE(...)                                                                                 \
  const by::__class_object_map by::g_mapClassObject[] = {                                                   \
      {CLSID_MDClassFactory, &by::TStdClsFactory<by::CNullObjcetUnkown>::GetClassObject, ""}, __VA_ARGS__}; \
  const size_t by::g_classCount = std::size(by::g_mapClassObject)
