#pragma once
// What the usage chart cells share: the chart with its width constraint, the
// title and unit labels, the hosting table's width and the section labels;
// the option list every cell hands its chart (the bars fill the chart:
// content W + 0.5), the period values and the average texts. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "screens/usage/BarChartView.hpp"
#include "screens/usage/UsageModels.hpp"

namespace usage_chart {

platform::ui::Color loadColor(LoadTypeEnum type);
// 6, 1, 5, 1 bars between separators; 0 for none.
int64_t verticalLineInterval(std::optional<DisplayTypeEnum> type);
// The summary row's average: "45 sec", "2 min" on a day page, "1 hr" else.
std::string summaryAverageText(int64_t seconds, std::optional<DisplayTypeEnum> type);
// Whole parts summed, divided by their count, " hr" appended.
std::string barsAverageText(const std::vector<float>& values);
std::vector<float> valuesOf(const std::vector<BarData>& bars);
// The first ten options of the table every cell shares; the caller adds its
// last one.
std::vector<BarChartViewOption> options(size_t n, double width, bool hideLabels, const platform::ui::Color& tint,
                                        std::optional<DisplayTypeEnum> type, DisplayTypeEnum chartType);

}  // namespace usage_chart

class UsageChartCell : public platform::ui::TableViewCell {
 public:
  UsageChartCell();

  std::shared_ptr<BarChartView> barChart;
  std::shared_ptr<platform::ui::LayoutConstraint> barChartWidth;
  std::shared_ptr<platform::ui::Label> barTitleLabel;
  std::shared_ptr<platform::ui::Label> unitsLabel;
  double tableViewWidth = 0;
  std::optional<std::vector<std::string>> sections;

  void awakeFromNib() override;

 protected:
  // Steps 3 and 4 of every layout pass: the chart's width follows the table.
  void fitChart();
  // Hands the chart the values, average text and sections.
  void fill(const std::vector<float>& values, const std::string& averageText);
};
