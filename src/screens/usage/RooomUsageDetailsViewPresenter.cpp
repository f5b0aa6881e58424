/*
 * Presents one room page: attaching a view sends the room request built from the period, load
 * class and room id. The reply is read into one bar list per device and into the room's summed
 * bars, and the page is told to reload. The completion runs only while this presenter is alive.
 */
#include "screens/usage/RooomUsageDetailsViewPresenter.hpp"

#include "platform/WhileAlive.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageRequest.hpp"

using platform::whileAlive;

void RooomUsageDetailsViewPresenter::attachView(std::weak_ptr<RooomUsageDetailsViewProtocol> page) {
  view = std::move(page);
  usage_request::send(requestParameters(), !view.expired(),
                      whileAlive(this, [](RooomUsageDetailsViewPresenter& self, const CloudReply& reply) {
                        self.handleUsageResponse(reply);
                      }));
}

platform::Json RooomUsageDetailsViewPresenter::requestParameters() const {
  return usage_request::roomBody(displayType, loadType, roomUid);
}

void RooomUsageDetailsViewPresenter::handleUsageResponse(const CloudReply& reply) {
  // An unreadable reply leaves the data unchanged and does not trigger a reload.
  auto summary = usage_request::read(reply, !view.expired());
  if (!summary) return;
  std::vector<DeviceUsageData> devices;
  devices.reserve(summary->loads.size());
  for (const auto& entry : summary->loads)
    devices.push_back({entry.deviceName, makeBars(displayType.value_or(DisplayTypeEnum::day), entry.loads)});
  if (roomUsageData) {
    // The room bars are summed before the device list is moved into the data, because roomBars
    // reads it. Without seed data nothing is stored, but the page still reloads.
    roomUsageData->load = roomBars(devices);
    roomUsageData->devices = std::move(devices);
  }
  if (auto page = view.lock()) page->reloadTable();
}

// The x positions come from the first device only; an x found only in other devices is dropped.
// Example: device A (1,2),(2,3) and B (1,0.5) give (1,2.5),(2,3). No devices, or a first device
// with no bars, gives an empty list.
std::vector<BarData> RooomUsageDetailsViewPresenter::roomBars(const std::vector<DeviceUsageData>& devices) {
  std::vector<BarData> bars;
  if (devices.empty() || !devices.front().load) return bars;
  for (const BarData& b : *devices.front().load) {
    float sum = 0;
    for (const auto& device : devices)
      if (device.load)
        for (const BarData& other : *device.load)
          if (other.x == b.x) sum += other.y;
    bars.push_back({b.x, sum});
  }
  return bars;
}
