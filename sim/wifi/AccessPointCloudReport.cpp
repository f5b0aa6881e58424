/*
 * Turns an access point's provisioning report into cloud state. connectToCloud registers a
 * callback that writes a live-status entry and, while the fan registry lives, adds the device as a
 * Wi-Fi fan.
 */
#include "sim/wifi/AccessPointCloudReport.hpp"

#include "sim/cloud/ProvisionedDevices.hpp"

namespace sim {

void reportProvisionedDevice(SimulatedCloud& cloud, const AccessPointReport& report) {
  // A gateway reports a fixed device id rather than its MAC.
  platform::Json entry = {{"deviceId", report.isGateway ? std::string("32768") : report.mac},
                          {"deviceMetaUid", report.deviceMetaUid},
                          {"userUid", report.userUuid},
                          {"connState", 1},
                          {"state", 1}};
  cloud.withData([&](CloudData& data) {
    // The entry is keyed by meta uid, or by MAC when the meta uid is empty. A repeated report
    // replaces the entry.
    data.liveStatus[report.deviceMetaUid.empty() ? report.mac : report.deviceMetaUid] = entry;
  });
}

bool joinProvisionedFan(SimulatedCloud& cloud, SimulatedWifiFans& fans, const AccessPointReport& report) {
  if (report.isGateway) return false;
  auto uuid = cloud.withData([&](CloudData& data) { return storedWifiFanUuid(data, report.deviceMetaUid); });
  if (!uuid) return false;
  fans.set({*uuid, report.mac, 1, false, true});
  return true;
}

void connectToCloud(SimulatedAccessPoint& accessPoint, SimulatedCloud& cloud, std::weak_ptr<SimulatedWifiFans> fans) {
  // cloud is captured by reference; fans is held weakly.
  accessPoint.setOnProvisioned([&cloud, fans](const AccessPointReport& report) {
    reportProvisionedDevice(cloud, report);
    if (auto joined = fans.lock()) joinProvisionedFan(cloud, *joined, report);
  });
}

}  // namespace sim
