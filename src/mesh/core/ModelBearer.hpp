#pragma once
// Which bearer the model interfaces send on, read afresh on every call, and
// the cloud endpoints they call when it is not Bluetooth. Both are
// registered by the mesh cloud client (the cloud user context owns the
// bearer type: 0 Bluetooth, anything else the cloud). Until it registers,
// the bearer is Bluetooth; a cloud bearer without endpoints makes every
// cloud call fail through its failure block (ModelError 1014).
//
// Lives on the main thread, like the model interfaces.
#include <functional>
#include <memory>

#include "mesh/core/ModelCloudEndpoints.hpp"
#include "platform/Seam.hpp"

class ModelBearer {
 public:
  static ModelBearer& sharedInstance();

  bool isBluetooth() const { return !bearerType_ || bearerType_() == 0; }
  void setBearerTypeSource(std::function<int()> bearerType) { bearerType_ = std::move(bearerType); }
  bool hasBearerTypeSource() const { return static_cast<bool>(bearerType_); }

  // Null until the mesh cloud client registers its endpoints.
  ModelCloudEndpoints* endpoints() const { return endpoints_.get(); }
  void setEndpoints(std::shared_ptr<ModelCloudEndpoints> endpoints) { endpoints_ = std::move(endpoints); }

 private:
  platform::SetterHook<std::function<int()>> bearerType_;
  platform::SetterHook<std::shared_ptr<ModelCloudEndpoints>> endpoints_;
};
