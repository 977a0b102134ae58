#include "qnextension/component/unknown_imp.h"

namespace by {

ULONG CUnknownImp::Retain() { return ++m_RefCount; }

ULONG CUnknownImp::Drop() {
  const ULONG count = --m_RefCount;
  if (count == 0) delete this;
  return count;
}

HRESULT CUnknownImp::HandOut(void* view, void** out) {
  if (!out) return E_INVALIDARG;
  *out = view;
  Retain();
  return S_OK;
}

}  // namespace by
