/*
 * Draws one load class as a summary bar chart row with its consumption, units and an average line.
 * The page sets usageLoad, sections and displayType and forces layout; layoutSubviews fits the
 * chart and redraws from those fields.
 */
#include "screens/usage/UsageTableViewCell.hpp"

#include "platform/ui/Nib.hpp"

using namespace platform::ui;

static const NibRegistration kUsageTableViewCellNib("UsageTableViewCell",
                                                    [] { return std::make_shared<UsageTableViewCell>(); });

UsageTableViewCell::UsageTableViewCell() {
  totalUnitsLabel = std::make_shared<Label>();
  contentView()->insertSubview(totalUnitsLabel, 1);
}

void UsageTableViewCell::awakeFromNib() {
  UsageChartCell::awakeFromNib();
  selectionStyle = CellSelectionStyle::None;
}

void UsageTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  fitChart();
  if (usageLoad && sections) drawChart(*usageLoad);
}

void UsageTableViewCell::drawChart(const UsageLoad& load) {
  barTitleLabel->setText(std::string(rawValue(load.type)) + " >");
  totalUnitsLabel->setText(load.consumption);
  totalUnitsLabel->textColor = usage_chart::loadColor(load.type);
  unitsLabel->setText(load.units);
  // With no series the chart redraws as it stands, without new options or values.
  if (!load.data) return barChart->drawChart();
  const auto values = usage_chart::valuesOf(*load.data);
  auto options = usage_chart::options(values.size(), barChart->bounds().width(), true,
                                      usage_chart::loadColor(load.type), displayType,
                                      displayType.value_or(DisplayTypeEnum::day));
  // The stored average is divided by 60 for a day and by 3600 for any other period or an unset
  // one: an average of 1800 gives 30 for a day and 0.5 for a week.
  const float divisor = displayType == DisplayTypeEnum::day ? 60.0f : 3600.0f;
  options.push_back({BarChartViewOption::Kind::averageVal, static_cast<double>(static_cast<float>(load.average) / divisor)});
  barChart->setOptions(options);
  fill(values, usage_chart::summaryAverageText(load.average, displayType));
  barChart->drawChart();
}
