#pragma once
// The presenter of one room page: asks for the device-wise usage of a room
// and keeps the room's data: one bar list per device and the room's bars, the
// devices' bars added position by position. Holds the page weakly; the
// request's completion holds the presenter weakly. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "screens/usage/UsageModels.hpp"

class RooomUsageDetailsViewProtocol {
 public:
  virtual ~RooomUsageDetailsViewProtocol() = default;
  virtual void reloadTable() = 0;
};

class RooomUsageDetailsViewPresenter : public std::enable_shared_from_this<RooomUsageDetailsViewPresenter> {
 public:
  RooomUsageDetailsViewPresenter(std::optional<DisplayTypeEnum> period, std::optional<LoadTypeEnum> load,
                                 std::optional<std::string> room, std::optional<RoomUsageData> data)
      : displayType(period), loadType(load), roomUsageData(std::move(data)), roomUid(std::move(room)) {}

  std::weak_ptr<RooomUsageDetailsViewProtocol> view;
  std::optional<DisplayTypeEnum> displayType;
  std::optional<LoadTypeEnum> loadType;
  std::optional<RoomUsageData> roomUsageData;
  std::optional<std::string> roomUid;

  void attachView(std::weak_ptr<RooomUsageDetailsViewProtocol> page);
  platform::Json requestParameters() const;
  void handleUsageResponse(const CloudReply& reply);
  // The room's bars: for each bar of the first device, the sum of every
  // device's bars at that x.
  static std::vector<BarData> roomBars(const std::vector<DeviceUsageData>& devices);
};
