#pragma once
// The presenter of one details page: asks for the room-wise usage of its load
// class and period and keeps the sections the page shows (three for the
// total: total with the rooms, light, heavy; else one). Holds the page
// weakly; the request's completion holds the presenter weakly. Main thread.
#include <memory>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "screens/usage/UsageModels.hpp"

class UsageDetailsViewProtocol {
 public:
  virtual ~UsageDetailsViewProtocol() = default;
  virtual void reloadTable() = 0;
};

class UsageDetailsViewPresenter : public std::enable_shared_from_this<UsageDetailsViewPresenter> {
 public:
  UsageDetailsViewPresenter(DisplayTypeEnum period, LoadTypeEnum load) : displayType(period), loadType(load) {}

  std::weak_ptr<UsageDetailsViewProtocol> view;
  DisplayTypeEnum displayType;
  LoadTypeEnum loadType;
  std::vector<UsageDetailsData> usageDetailsList;

  void attachView(std::weak_ptr<UsageDetailsViewProtocol> page);
  platform::Json requestParameters() const;
  void handleUsageResponse(const CloudReply& reply, DisplayTypeEnum period);
  std::vector<UsageDetailsData> makeUsageDetailsList(DisplayTypeEnum period, const UsageSummary& summary) const;
};
