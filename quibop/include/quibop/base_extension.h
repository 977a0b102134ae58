#pragma once

#include <map>
#include <string>
#include <vector>

#include "quibop/component.h"

#pragma GCC visibility push(default)

inline constexpr CLSID CLSID_QNExtension = S2GUIDA("{DA7FC01D-A242-CDAA-9EF6-0AD3ADF785DA}");

namespace qnextension {

/// What every extension answers. The manager calls the three setters and `Initialization` before it hands an
/// object out. A setter refuses an empty value; a failed look-up leaves its out argument alone.
class IBaseExtension : public by::IBaseUnknown {
 public:
  virtual bool ValueForKey(const std::string& key, std::string& value) = 0;
  virtual bool SetPayloads(std::map<std::string, std::string>& payloads) = 0;
  virtual bool ConstraintForKey(const std::string& key, std::vector<std::string>& constraint) = 0;
  virtual bool SetConstraints(std::map<std::string, std::vector<std::string>>& constraints) = 0;
  virtual HRESULT Initialization() = 0;
  virtual std::string GetResourcesPath() = 0;
  virtual bool SetResourcesPath(const std::string& resources_path) = 0;
};

}  // namespace qnextension

BY_DEFINE_IID(qnextension::IBaseExtension, "{E16D76C1-4200-CF27-9703-2480B97FC9E3}");

#pragma GCC visibility pop
