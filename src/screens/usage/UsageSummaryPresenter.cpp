/*
 * Fetches the place-wide usage summary for one period and turns it into the UsageData a summary
 * page shows. attachView stores the page and sends the request; the reply comes back through
 * handleUsageResponse, which parses it and builds the data with the static makeUsageData and
 * makeUsageLoads. The result reaches the page only if the page is still alive.
 */
#include "screens/usage/UsageSummaryPresenter.hpp"

#include <cmath>

#include "platform/WhileAlive.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDateFormats.hpp"
#include "screens/usage/UsageRequest.hpp"

using platform::whileAlive;

void UsageSummaryPresenter::attachView(std::weak_ptr<UsageSummaryViewProtocol> page) {
  view = std::move(page);
  // Without a period no request is sent and the page is never updated.
  if (!dispalyType) return;
  const DisplayTypeEnum period = *dispalyType;
  usage_request::send(requestParameters(period), !view.expired(),
                      whileAlive(this, [period](UsageSummaryPresenter& self, const CloudReply& reply) {
                        self.handleUsageResponse(reply, period);
                      }));
}

platform::Json UsageSummaryPresenter::requestParameters(DisplayTypeEnum period) {
  return usage_request::summaryBody(period);
}

void UsageSummaryPresenter::handleUsageResponse(const CloudReply& reply, DisplayTypeEnum period) {
  auto summary = usage_request::read(reply, !view.expired());
  if (!summary) return;
  UsageData data = makeUsageData(period, *summary);
  if (auto page = view.lock()) page->updateUsage(data);
}

UsageData UsageSummaryPresenter::makeUsageData(DisplayTypeEnum period, const UsageSummary& summary) {
  const int64_t total = totalUsage(summary.totalLoads);
  const auto prev = summary.previousTotalConsumption;
  double p = 100;
  // The share is total over previous as a percent, rounded to two decimals and capped at 100:
  // total 150 and previous 200 give 75, while total 250 gives 125, capped to 100. With no previous
  // value, or a zero one, it stays 100.
  if (prev && *prev != 0) {
    p = std::min(std::fabs(std::round(static_cast<double>(total) / static_cast<double>(*prev) * 100 * 100) / 100),
                 100.0);
  }
  UsageData data;
  data.displayType = period;
  data.headerTitle = UsageDateFormats::periodTitle(period);
  data.consumption = decimalText(p);
  // A missing previous total counts as 0, so any positive total reads as greater.
  data.isGreaterToPrevious = prev.value_or(0) < total;
  data.load = makeUsageLoads(period, summary.lightLoads, summary.heavyLoads, summary.totalLoads);
  return data;
}

std::vector<UsageLoad> UsageSummaryPresenter::makeUsageLoads(DisplayTypeEnum period,
                                                             const std::vector<UsageValues>& light,
                                                             const std::vector<UsageValues>& heavy,
                                                             const std::vector<UsageValues>& total) {
  std::vector<UsageLoad> loads;
  const std::pair<LoadTypeEnum, const std::vector<UsageValues>*> order[] = {
      {LoadTypeEnum::total, &total}, {LoadTypeEnum::heavyLoads, &heavy}, {LoadTypeEnum::lightLoads, &light}};
  // Rows come out in the order total, heavy, light; a series for which makeUsageLoad returns
  // nothing is left out, so there can be fewer than three rows.
  for (const auto& [type, series] : order)
    if (auto load = makeUsageLoad(type, *series, period)) loads.push_back(std::move(*load));
  return loads;
}
