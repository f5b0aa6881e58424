#include "sim/wifi/AccessPointCloudReport.hpp"

namespace sim {

void reportProvisionedDevice(SimulatedCloud& cloud, const AccessPointReport& report) {
  platform::Json entry = {{"deviceId", report.isGateway ? std::string("32768") : report.mac},
                          {"deviceMetaUid", report.deviceMetaUid},
                          {"userUid", report.userUuid},
                          {"connState", 1},
                          {"state", 1}};
  cloud.withData([&](CloudData& data) {
    data.liveStatus[report.deviceMetaUid.empty() ? report.mac : report.deviceMetaUid] = entry;
  });
}

void connectToCloud(SimulatedAccessPoint& accessPoint, SimulatedCloud& cloud) {
  accessPoint.setOnProvisioned([&cloud](const AccessPointReport& report) { reportProvisionedDevice(cloud, report); });
}

}  // namespace sim
