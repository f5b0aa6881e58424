#pragma once
// The gateway card as its presenter sees it. The presenter calls every
// requirement on the main queue.
#include <memory>
#include <string>
#include <vector>

class GatewayDevice;

class GatewayViewProtocol {
 public:
  virtual ~GatewayViewProtocol() = default;
  virtual void showGateways(const std::vector<std::shared_ptr<GatewayDevice>>& gateways) = 0;
  virtual void showAlert(const std::string& title, const std::string& message) = 0;
  virtual void showProgress(const std::string& text) = 0;
  virtual void hideProgress() = 0;
  virtual void provisioningFailed(const std::string& message) = 0;
  virtual void provisioningCompleted() = 0;
  virtual void uploadCompleted(bool success) = 0;
  virtual void showToast(const std::string& text) = 0;
  virtual void gatewayDeleted() = 0;
  virtual void deleteTimedOut() = 0;
};
