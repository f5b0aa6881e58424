/*
 * Builds what the usage chart cells share and the chart cell base itself. loadColor,
 * verticalLineInterval and options produce the chart's settings. The two text helpers produce the
 * average strings, and valuesOf strips the bar heights. A cell keeps its chart at a fixed 120
 * height with a width constraint. fitChart sizes the chart to the table, and fill hands it its
 * data; the subclasses call fitChart before drawing.
 */
#include "screens/usage/UsageChartCell.hpp"

#include <cmath>

using namespace platform::ui;
using K = BarChartViewOption::Kind;

namespace usage_chart {

Color loadColor(LoadTypeEnum type) {
  switch (type) {
    case LoadTypeEnum::total: return Color::rgb255(72, 98, 235);
    case LoadTypeEnum::lightLoads: return Color::rgb255(39, 208, 131);
    case LoadTypeEnum::heavyLoads: return Color::rgb255(253, 110, 112);
  }
  // Reached only for a value outside the three cases, which gets the total colour.
  return Color::rgb255(72, 98, 235);
}

int64_t verticalLineInterval(std::optional<DisplayTypeEnum> type) {
  if (!type) return 0;
  switch (*type) {
    case DisplayTypeEnum::day: return 6;
    case DisplayTypeEnum::week: return 1;
    case DisplayTypeEnum::month: return 5;
    case DisplayTypeEnum::year: return 1;
  }
  return 0;
}

std::string summaryAverageText(int64_t seconds, std::optional<DisplayTypeEnum> type) {
  // Day pages: under a minute in seconds, else whole minutes (150 gives "2 min"). Other pages:
  // whole hours from 3600 on (5400 gives "1 hr"), else minutes.
  if (type == DisplayTypeEnum::day)
    return seconds < 60 ? std::to_string(seconds) + " sec" : std::to_string(seconds / 60) + " min";
  return seconds >= 3600 ? std::to_string(seconds / 3600) + " hr" : std::to_string(seconds / 60) + " min";
}

std::string barsAverageText(const std::vector<float>& values) {
  // No values gives "0 hr" and avoids dividing by zero.
  if (values.empty()) return "0 hr";
  int64_t sum = 0;
  for (float v : values) {
    // Values past the 64-bit range count as its ends (the text is never shown).
    const double whole = std::trunc(static_cast<double>(v));
    sum += std::isfinite(whole) && std::fabs(whole) < 9.2e18 ? static_cast<int64_t>(whole) : 0;
  }
  // Integer division truncates: 1.9, 2.7 and 0.5 sum to 1+2+0=3, and 3/3 gives "1 hr".
  return std::to_string(sum / static_cast<int64_t>(values.size())) + " hr";
}

std::vector<float> valuesOf(const std::vector<BarData>& bars) {
  std::vector<float> values;
  values.reserve(bars.size());
  for (const auto& b : bars) values.push_back(b.y);
  return values;
}

std::vector<BarChartViewOption> options(size_t n, double width, bool hideLabels, const Color& tint,
                                        std::optional<DisplayTypeEnum> type, DisplayTypeEnum chartType) {
  const double count = static_cast<double>(n);
  // The bar width makes n bars plus n gaps of 6.5 span width+5. For width 300 and 24 bars,
  // (305-156)/24 is about 6.21.
  return {{K::yAxisNumberOfInterval, static_cast<int64_t>(n)},
          {K::topSpace, 15.0},
          {K::space, 6.5},
          {K::barWidth, (width + 5 - 6.5 * count) / count},
          {K::sideMargin, 3.0},
          {K::bottomSpace, 0.0},
          {K::isHiddenLabelAboveBar, hideLabels},
          {K::tintColor, tint},
          {K::verticalLineInterval, verticalLineInterval(type)},
          {K::displayType, chartType}};
}

}  // namespace usage_chart

UsageChartCell::UsageChartCell() {
  barChart = std::make_shared<BarChartView>(Rect{0, 0, 0, 120});
  // The width constant starts at 0 until fitChart sets it from the table.
  barChartWidth = barChart->widthAnchor().constraintEqualToConstant(0);
  barChart->addConstraint(barChartWidth);
  barTitleLabel = std::make_shared<Label>();
  unitsLabel = std::make_shared<Label>();
  contentView()->addSubview(barTitleLabel);
  contentView()->addSubview(unitsLabel);
  contentView()->addSubview(barChart);
}

void UsageChartCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  barChart->layer().cornerRadius = 3;
  barChart->layer().borderColor = Color::lightGray();
  barChart->layer().borderWidth = 1;
  barChart->setClipsToBounds(false);
}

void UsageChartCell::fitChart() {
  // The chart is 60 narrower than the table: a 375-wide table gives a 315-wide chart.
  barChartWidth->constant = tableViewWidth - 60;
  // No constraint solver: the constant is the chart's width.
  barChart->setFrame({barChart->frame().origin, {barChartWidth->constant, barChart->frame().height()}});
  // layoutSubviews is called directly so the chart takes the new width right away.
  barChart->layoutSubviews();
}

void UsageChartCell::fill(const std::vector<float>& values, const std::string& averageText) {
  barChart->setDataEntries(values, averageText);
  // The sections are set after the entries, and drawChart is still needed to show them.
  barChart->totalSections = sections;
}
