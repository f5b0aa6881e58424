#pragma once
// A phone with a bridge on the simulated air (MeshRadioFixture) and a
// simulated device that has no network yet, with what the association's
// blocks and the service's delegates report recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "MeshRadioFixture.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "sim/radio/SimUnassociatedDevice.hpp"

namespace mesh_test {

struct AssociationReports : MeshServiceApiDelegate {
  std::vector<int> registrySteps;
  std::vector<uint16_t> associated;
  std::vector<std::optional<int>> timeouts;
  std::vector<platform::Bytes> publicNetworkKeys;
  std::vector<std::pair<uint16_t, platform::Bytes>> keyIvRequests;
  void isAssociatingDevice(const platform::Bytes&, int steps, int, std::optional<int>) override {
    registrySteps.push_back(steps);
  }
  void didAssociateDevice(uint16_t id, const platform::Bytes&, const platform::Bytes&, std::optional<int>) override {
    associated.push_back(id);
  }
  void didTimeoutMessage(std::optional<int> id) override { timeouts.push_back(id); }
  void didGetPublicNetworkkey(const platform::Bytes& key) override { publicNetworkKeys.push_back(key); }
  void didRequestKeyIvStatus(uint16_t id, const platform::Bytes& signature) override {
    keyIvRequests.emplace_back(id, signature);
  }
};

class AssociationFixture : public MeshRadioFixture {
 protected:
  struct Outcome {
    std::optional<int> requestId;
    std::vector<int> steps;  // what the progress block heard
    std::optional<uint16_t> deviceId;
    platform::Bytes dhmKey;
    std::vector<platform::Error> failures;
  };

  void SetUp() override {
    MeshRadioFixture::SetUp();
    MeshServiceApi::sharedInstance().addDelegate(&reports);
  }
  void TearDown() override {
    device.reset();
    MeshRadioFixture::TearDown();
  }

  static platform::Bytes uuidOf(uint8_t seed) {
    platform::Bytes uuid(16);
    for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(seed + 7 * i);
    return uuid;
  }

  // A device with authorisation code 01..08 behind the bridge, advertising.
  void addDevice(uint8_t seed = 0x20) {
    device = std::make_unique<sim::SimUnassociatedDevice>(uuidOf(seed), air, code,
                                                          DIZDeviceManager::sharedInstance().networkIv());
    device->startAdvertising();
  }

  // Starts associating the device with `authCode`; the outcome fills in as
  // the test clock runs.
  std::shared_ptr<Outcome> associate(const std::optional<platform::Bytes>& authCode,
                                     std::optional<uint16_t> deviceId = std::nullopt) {
    auto outcome = std::make_shared<Outcome>();
    outcome->requestId = MeshServiceApi::sharedInstance().associateDevice(
        device->deviceHash(), authCode, deviceId,
        [outcome](uint16_t id, const platform::Bytes&, const platform::Bytes& dhm, std::optional<int>) {
          outcome->deviceId = id;
          outcome->dhmKey = dhm;
        },
        [outcome](const platform::Bytes&, int steps, int total, std::optional<int>) {
          EXPECT_EQ(total, 7);
          outcome->steps.push_back(steps);
        },
        [outcome](const platform::Error& e) { outcome->failures.push_back(e); });
    return outcome;
  }

  // The association packets the phone wrote to the bridge, uncloaked.
  std::vector<platform::Bytes> maspFromPhone() const {
    std::vector<platform::Bytes> frames;
    for (const auto& packet : bridge->packetsFromPhone())
      if (DIZMASP::isMasp(packet)) frames.push_back(*DIZMASP::xorPayload(packet));
    return frames;
  }

  const platform::Bytes code{1, 2, 3, 4, 5, 6, 7, 8};
  AssociationReports reports;
  std::unique_ptr<sim::SimUnassociatedDevice> device;
};

}  // namespace mesh_test
