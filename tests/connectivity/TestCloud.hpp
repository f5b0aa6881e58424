#pragma once
// The simulated cloud on loopback for the connectivity tests, with the
// client's settings pointed at it, a user whose credentials the keychain
// holds, and the Internet probe asking the cloud (never a public address).
#include <memory>

#include "sim/cloud/SimulatedCloud.hpp"

namespace connectivity_test {

class TestCloud {
 public:
  // Starts the cloud and points the settings at it (after the home folder and
  // settings are fresh).
  void start();
  // Lets held requests go and stops the cloud.
  void stop();
  sim::SimulatedCloud& operator*() const { return *cloud_; }
  sim::SimulatedCloud* operator->() const { return cloud_.get(); }

 private:
  std::unique_ptr<sim::SimulatedCloud> cloud_;
};

}  // namespace connectivity_test
