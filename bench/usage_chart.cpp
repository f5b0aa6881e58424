// bench-deps: screens
// The usage summary page from a reply holding a year of hourly entries (8,760
// per series, light and heavy, the total derived), bars and chart layout
// included (target under 16 ms); a room page's 100 device charts laid out
// (target under 16 ms).
#include <benchmark/benchmark.h>

#include "app/model/Parser.hpp"
#include "platform/Json.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDeviceTableViewCell.hpp"
#include "screens/usage/UsageSummaryPresenter.hpp"
#include "screens/usage/UsageTableViewCell.hpp"

namespace {

// Builds 8,760 hourly entries per series, grouped into months of 730 hours (hour 8759 gives month
// 11). Each usageSum wraps below 3600: at hour 100, light is 3700 % 3600 = 100 and heavy is 5300 %
// 3600 = 1700.
platform::Json yearOfHours() {
  platform::Json light = platform::Json::array(), heavy = platform::Json::array();
  for (int hour = 0; hour < 8760; ++hour) {
    const int month = hour / 730;
    light.push_back({{"usageSum", (hour * 37) % 3600}, {"usageTime", month}});
    heavy.push_back({{"usageSum", (hour * 53) % 3600}, {"usageTime", month}});
  }
  return {{"previousTotalConsumption", 1000000}, {"lightLoads", light}, {"heavyLoads", heavy}};
}

void SummaryPageFromAYearOfHours(benchmark::State& state) {
  const platform::Json reply = yearOfHours();
  UsageTableViewCell cell;
  cell.tableViewWidth = 380;
  for (auto _ : state) {
    // The reply is parsed inside the timed loop, so parsing counts toward the time.
    const UsageSummary summary = Parser().parseUsageSummary(reply);
    const UsageData data = UsageSummaryPresenter::makeUsageData(DisplayTypeEnum::year, summary);
    // One cell lays out every load in turn, its chart cleared first so each load starts from an
    // empty chart.
    for (const auto& load : *data.load) {
      cell.barChart->clear();
      cell.usageLoad = load;
      cell.sections = sectionLabels(DisplayTypeEnum::year);
      cell.displayType = DisplayTypeEnum::year;
      cell.layoutSubviews();
    }
    // Reading the last chart's layer count keeps the layout work from being optimised away.
    benchmark::DoNotOptimize(cell.barChart->mainLayer->sublayers().size());
  }
}
BENCHMARK(SummaryPageFromAYearOfHours)->Unit(benchmark::kMillisecond);

void RoomPageOfAHundredCharts(benchmark::State& state) {
  // Each device gets a one-bar day chart, value 600 + d at hour d % 24 (device 30: 630 at hour 6),
  // all built before timing.
  std::vector<DeviceUsageData> devices;
  for (int d = 0; d < 100; ++d)
    devices.push_back({"Device " + std::to_string(d), makeBars(DisplayTypeEnum::day, {{600 + d, d % 24}})});
  std::vector<std::shared_ptr<UsageDeviceTableViewCell>> cells;
  for (int d = 0; d < 100; ++d) cells.push_back(std::make_shared<UsageDeviceTableViewCell>());
  // Cells are reused across iterations, so only configure and layout are timed.
  for (auto _ : state) {
    for (size_t d = 0; d < devices.size(); ++d) {
      cells[d]->tableViewWidth = 380;
      cells[d]->configure(devices[d], sectionLabels(DisplayTypeEnum::day), DisplayTypeEnum::day, LoadTypeEnum::total);
      cells[d]->layoutSubviews();
    }
    benchmark::DoNotOptimize(cells.back()->barChart->mainLayer->sublayers().size());
  }
}
BENCHMARK(RoomPageOfAHundredCharts)->Unit(benchmark::kMillisecond);

}  // namespace
