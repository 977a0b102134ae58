#pragma once

#include <atomic>

#include "quibop/component.h"

namespace by {

/// The reference count of a component.
class CUnknownImp {
 public:
  virtual ~CUnknownImp() = default;

 protected:
  /// Both return the new count; `Drop` deletes the object at 0.
  ULONG Retain();
  ULONG Drop();
  /// The end of every successful `QueryInterface`.
  HRESULT HandOut(void* view, void** out);

 private:
  std::atomic<ULONG> m_RefCount{0};
};

/// A class that answers `Interface` and `IBaseUnknown`. `Counted` is `CUnknownImp` or derives from it.
template <typename Interface, typename Counted = CUnknownImp>
class Component : public Interface, public Counted {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (iid != __uuid_s<IBaseUnknown>::iid && iid != __uuid_s<Interface>::iid) return E_NOINTERFACE;
    return this->HandOut(static_cast<Interface*>(this), out);
  }
  ULONG AddRef() override { return this->Retain(); }
  ULONG Release() override { return this->Drop(); }

  /// The factory calls this after construction; a class hides it to refuse.
  HRESULT init_class(IBaseUnknown* /*prot*/, IBaseUnknown* /*outer*/) { return S_OK; }
};

}  // namespace by
