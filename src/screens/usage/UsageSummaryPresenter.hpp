#pragma once
// The presenter of one summary page: asks for the place-wide usage of its
// period and hands the page one UsageData (title, comparison with the
// previous period, rows total/heavy/light). Holds the page weakly; the
// request's completion holds the presenter weakly. Main thread.
#include <memory>
#include <optional>

#include "cloud/CloudReply.hpp"
#include "screens/usage/UsageModels.hpp"

class UsageSummaryViewProtocol {
 public:
  virtual ~UsageSummaryViewProtocol() = default;
  virtual void updateUsage(const UsageData& data) = 0;
};

class UsageSummaryPresenter : public std::enable_shared_from_this<UsageSummaryPresenter> {
 public:
  explicit UsageSummaryPresenter(std::optional<DisplayTypeEnum> period) : dispalyType(period) {}

  std::weak_ptr<UsageSummaryViewProtocol> view;
  std::optional<DisplayTypeEnum> dispalyType;

  void attachView(std::weak_ptr<UsageSummaryViewProtocol> page);
  static platform::Json requestParameters(DisplayTypeEnum period);
  void handleUsageResponse(const CloudReply& reply, DisplayTypeEnum period);
  static UsageData makeUsageData(DisplayTypeEnum period, const UsageSummary& summary);
  static std::vector<UsageLoad> makeUsageLoads(DisplayTypeEnum period, const std::vector<UsageValues>& light,
                                               const std::vector<UsageValues>& heavy,
                                               const std::vector<UsageValues>& total);
};
