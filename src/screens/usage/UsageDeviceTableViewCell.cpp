/*
 * Draws one device's usage chart. The room page uses it for its rows, and with isHeader set as its
 * white section header. configure stores the data and clears the old bars. Drawing happens on
 * layout, once the chart has its size, and only when usage, labels and a load class are all set.
 */
#include "screens/usage/UsageDeviceTableViewCell.hpp"

#include "platform/ui/Nib.hpp"
#include "screens/usage/UsageChartValues.hpp"

using namespace platform::ui;

static const NibRegistration kUsageDeviceTableViewCellNib("UsageDeviceTableViewCell",
                                                          [] { return std::make_shared<UsageDeviceTableViewCell>(); });

void UsageDeviceTableViewCell::awakeFromNib() {
  UsageChartCell::awakeFromNib();
  // Rows do not highlight when tapped.
  selectionStyle = CellSelectionStyle::None;
}

void UsageDeviceTableViewCell::configure(const DeviceUsageData& device, const std::vector<std::string>& labels,
                                         std::optional<DisplayTypeEnum> type, std::optional<LoadTypeEnum> load) {
  barChart->clear();
  usageLoad = device;
  sections = labels;
  displayType = type;
  loadType = load;
}

void UsageDeviceTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The chart is sized before drawing so that the options below read the current bounds width.
  fitChart();
  if (usageLoad && sections && loadType) drawChart(*usageLoad);
}

void UsageDeviceTableViewCell::drawChart(const DeviceUsageData& device) {
  barTitleLabel->setText(device.headerTitle.value_or(""));
  unitsLabel->setText(displayType ? unitsText(*displayType) : "");
  // A header is drawn on white and a row on the grouped background, with the same colour for the
  // content and the chart.
  const Color background = isHeader ? Color::whiteColor() : Color::systemGroupedBackground();
  contentView()->backgroundColor = background;
  barChart->backgroundColor = background;
  // With missing or empty bars no options or values are set, but drawChart still runs below.
  if (device.load && !device.load->empty()) {
    const auto values = usage_chart::valuesOf(*device.load);
    // Dereferencing loadType is allowed because layoutSubviews checks it before calling.
    auto options = usage_chart::options(values.size(), barChart->bounds().width(), false,
                                        usage_chart::loadColor(*loadType), displayType,
                                        displayType.value_or(DisplayTypeEnum::day));
    // Device charts never draw the average line.
    options.push_back({BarChartViewOption::Kind::shouldDrawAvgLine, false});
    barChart->setOptions(options);
    fill(values, usage_chart::barsAverageText(values));
  }
  barChart->drawChart();
}
