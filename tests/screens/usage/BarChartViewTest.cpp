// The bar chart's geometry, value labels, separators and text rendering, and
// the chart cells' options and average texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Animation.hpp"
#include "screens/usage/BarChartView.hpp"
#include "screens/usage/UsageChartCell.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageTableViewCell.hpp"

namespace {

using namespace platform::ui;
using K = BarChartViewOption::Kind;

// Keeps only the chart's direct main-layer sublayers whose kind string matches exactly, in drawing
// order, so "Layer" picks plain layers and leaves out text and shape layers.
std::vector<std::shared_ptr<Layer>> layersOf(const BarChartView& chart, const char* kind) {
  std::vector<std::shared_ptr<Layer>> out;
  for (const auto& l : chart.mainLayer->sublayers())
    if (std::string(l->kind()) == kind) out.push_back(l);
  return out;
}

// Reads the string of every text layer in the main layer, in the order they were drawn, so tests
// can compare labels as a list.
std::vector<std::string> texts(const BarChartView& chart) {
  std::vector<std::string> out;
  for (const auto& l : layersOf(chart, "TextLayer")) out.push_back(static_cast<TextLayer&>(*l).string);
  return out;
}

// With the average line off, the main layer holds only bars, their covers and labels, which keeps
// the layer counts below exact.
TEST(BarChartView, BarsGrowToTheirShareOfThePlot) {
  BarChartView chart({0, 0, 300, 200});
  chart.setOptions({{K::shouldDrawAvgLine, false}});
  // The maximum is 5, and both entries equal to it are flagged, so ties all count as the maximum.
  chart.setDataEntries({2, 5, 5}, "");
  ASSERT_TRUE(chart.dataEntries);
  EXPECT_FALSE((*chart.dataEntries)[0].isMax);
  EXPECT_TRUE((*chart.dataEntries)[1].isMax && (*chart.dataEntries)[2].isMax);
  chart.drawChart();
  // Width 2*10 + 8 + 13*2 + 0 - 4.
  EXPECT_EQ(chart.graphView->frame().width(), 50);
  // The plot is the 200-point frame less 40 above and 40 below, 120 points, so a bar of 2 out of a
  // maximum of 5 is 48 high.
  const double plot = 200 - 40 - 40;
  auto bars = layersOf(chart, "Layer");
  ASSERT_EQ(bars.size(), 6u);  // each bar with its cover above it
  // Heights are negative, so the expected values carry the sign: the bar of 2 is -48 and its cover
  // half of that, -24.
  EXPECT_NEAR(bars[0]->frame.height(), -plot * 0.4, 1e-5);
  EXPECT_NEAR(bars[1]->frame.height(), -plot * 0.2, 1e-5);  // the cover, half the bar
  EXPECT_DOUBLE_EQ(bars[2]->frame.height(), -plot);
  // Only the bar is rounded; the cover over it has square corners.
  EXPECT_EQ(bars[0]->cornerRadius, 4);
  EXPECT_EQ(bars[1]->cornerRadius, 0);
  auto grow = std::dynamic_pointer_cast<BasicAnimation>(bars[0]->animation("bounds"));
  ASSERT_TRUE(grow);
  EXPECT_EQ(grow->duration, 0.5);
  EXPECT_EQ(grow->fillMode, FillMode::Forwards);
  // Five text layers in drawing order, the last three being the bar values 2, 5 and 5.
  EXPECT_EQ(texts(chart), (std::vector<std::string>{"0", "", "2", "5", "5"}));

  // Nothing to draw keeps the drawing; a non-positive maximum leaves the
  // bars on the base line and shows no labels.
  chart.setDataEntries({}, "x");
  // An empty entry list leaves the six layers of the previous drawing in place.
  chart.drawChart();
  EXPECT_EQ(layersOf(chart, "Layer").size(), 6u);
  // With 0 and -1 the maximum is not positive, so no bar layers are drawn and only the first two
  // texts remain.
  chart.setDataEntries({0, -1}, "");
  chart.drawChart();
  EXPECT_TRUE(layersOf(chart, "Layer").empty());
  EXPECT_EQ(texts(chart), (std::vector<std::string>{"0", ""}));
}

// 12.7 shows as 12 and 0.4 as 0, so value labels are truncated, not rounded; hiding everything but
// the bars also drops the bottom space to 0.
TEST(BarChartView, ValueLabelsTruncate) {
  BarChartView chart({0, 0, 300, 200});
  chart.setOptions({{K::shouldDrawAvgLine, false}, {K::isHiddenExceptBars, true}});
  chart.setDataEntries({12.7f, 0.4f}, "");
  chart.drawChart();
  EXPECT_EQ(texts(chart), (std::vector<std::string>{"12", "0"}));
  EXPECT_EQ(chart.bottomSpace, 0);
}

// Each case reads the x of the first point of every separator path, divided by the 13-point step,
// and sorts them because the drawing order is not checked.
TEST(BarChartView, SeparatorsPerPeriod) {
  struct Case {
    DisplayTypeEnum type;
    int64_t interval;
    size_t values;
    std::vector<double> xs;  // in steps s
  } cases[] = {
      {DisplayTypeEnum::day, 6, 24, {0, 5, 11, 17}},
      {DisplayTypeEnum::week, 1, 7, {0, 1, 2, 3, 4, 5, 6}},
      {DisplayTypeEnum::year, 1, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {DisplayTypeEnum::month, 0, 31, {0}},
  };
  for (const auto& c : cases) {
    BarChartView chart({0, 0, 300, 200});
    chart.setOptions({{K::shouldDrawAvgLine, false}, {K::verticalLineInterval, c.interval}, {K::displayType, c.type}});
    chart.setDataEntries(std::vector<float>(c.values, 1.0f), "");
    // Section labels are set before drawing, as the separators depend on them.
    chart.totalSections = sectionLabels(c.type);
    chart.drawChart();
    std::vector<double> xs;
    for (const auto& l : layersOf(chart, "ShapeLayer"))
      xs.push_back(static_cast<ShapeLayer&>(*l).path->elements().front().points.front().x / 13);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, c.xs) << static_cast<int>(c.type);
  }
  // With no sections no separator is drawn, but the average line, on by default, is still drawn
  // into the chart's own layer and not the main layer.
  BarChartView chart({0, 0, 300, 200});
  chart.setDataEntries({1, 2}, "1 hr");
  chart.totalSections = std::vector<std::string>{};
  chart.drawChart();
  EXPECT_TRUE(layersOf(chart, "ShapeLayer").empty());
  EXPECT_EQ(chart.layer().sublayers().size(), 1u);  // the average line, in the chart's own layer
  // Clearing removes layers from both the chart's layer and the main layer.
  chart.clear();
  EXPECT_TRUE(chart.layer().sublayers().empty());
  EXPECT_TRUE(chart.mainLayer->sublayers().empty());
}

// Each text row is one level, from the maximum of 4 down to 1: the bar of 4 fills all four rows,
// the bar of 2 the bottom two, the bar of 1 only the bottom row and the 0 none.
TEST(BarChartView, RendersItsBarsAsText) {
  BarChartView chart({0, 0, 300, 200});
  chart.setDataEntries({1, 4, 0, 2}, "2 hr");
  EXPECT_TRUE(chart.renderedText().empty());  // nothing drawn yet
  chart.totalSections = std::vector<std::string>{"12 AM", "6 AM"};
  chart.drawChart();
  EXPECT_EQ(chart.renderedText(), (std::vector<std::string>{"| #  |", "| #  |", "| # #|", "|## #|",
                                                            "values: 1 4 0 2", "12 AM  6 AM", "Avg 2 hr"}));
}

// The options give a bar width of (320 + 5 - 156) / 24, about 7.04, and a separator every 6 bars
// for a day.
TEST(UsageChartCells, OptionsFillTheChart) {
  auto options = usage_chart::options(24, 320, true, Color::red(), DisplayTypeEnum::day, DisplayTypeEnum::day);
  BarChartView chart({0, 0, 320, 120});
  chart.setOptions(options);
  EXPECT_DOUBLE_EQ(chart.barWidth, (320.0 + 5 - 156) / 24);
  EXPECT_EQ(chart.verticalLineInterval, 6);
  chart.setDataEntries(std::vector<float>(24, 1.0f), "");
  chart.drawChart();
  EXPECT_DOUBLE_EQ(chart.graphView->frame().width(), 320.5);

  struct Case {
    int64_t seconds;
    std::optional<DisplayTypeEnum> type;
    const char* text;
  } cases[] = {{45, DisplayTypeEnum::day, "45 sec"},  {59, DisplayTypeEnum::day, "59 sec"},
               {60, DisplayTypeEnum::day, "1 min"},   {150, DisplayTypeEnum::day, "2 min"},
               {3599, DisplayTypeEnum::month, "59 min"}, {3600, DisplayTypeEnum::month, "1 hr"},
               {7300, DisplayTypeEnum::week, "2 hr"}, {7300, std::nullopt, "2 hr"}};
  // Under 60 s the text is in seconds; from 60 s it is whole minutes (150 s reads 2 min); from
  // 3600 s whole hours (7300 s reads 2 hr). Any period, or none, gives the same text here.
  for (const auto& c : cases) EXPECT_EQ(usage_chart::summaryAverageText(c.seconds, c.type), c.text);
  // {0.9, 1.9} reads 0 hr although its mean is 1.4, and {2.5, 3.5, 4.0} reads 3 hr.
  EXPECT_EQ(usage_chart::barsAverageText({0.9f, 1.9f}), "0 hr");
  EXPECT_EQ(usage_chart::barsAverageText({2.5f, 3.5f, 4.0f}), "3 hr");
  // With no display type the interval is 0.
  EXPECT_EQ(usage_chart::verticalLineInterval(std::nullopt), 0);
}

// Light loads of 5400 s at hour 2 and 0 s at hour 3 give a total of 1 hr 30 min over 2 entries,
// and a chart 60 points narrower than the 380-point table.
TEST(UsageChartCells, SummaryRow) {
  UsageTableViewCell cell;
  cell.tableViewWidth = 380;
  cell.usageLoad = makeUsageLoad(LoadTypeEnum::lightLoads, {{5400, 2}, {0, 3}}, DisplayTypeEnum::day);
  cell.sections = sectionLabels(DisplayTypeEnum::day);
  cell.displayType = DisplayTypeEnum::day;
  cell.layoutSubviews();
  // The title carries a trailing " >" and the light-load colour is the green checked below.
  EXPECT_EQ(cell.barTitleLabel->text(), "Light loads >");
  EXPECT_EQ(cell.totalUnitsLabel->text(), "1 hr 30 min");
  EXPECT_EQ(cell.totalUnitsLabel->textColor, Color::rgb255(39, 208, 131));
  EXPECT_EQ(cell.unitsLabel->text(), "in mins");
  EXPECT_EQ(cell.barChartWidth->constant, 320);
  EXPECT_EQ(cell.barChart->averageString, "45 min");  // 2700 s per entry
  EXPECT_FLOAT_EQ(cell.barChart->averageVal, 45.0f);
  EXPECT_TRUE(cell.barChart->isHiddenLabelAboveBar);
}

}  // namespace
