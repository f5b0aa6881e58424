/*
 * Draws the coloured header cell of a load. It adds a background and a total label to the shared
 * chart cell, and configure or each layout pass fits the chart to the table and draws it. The
 * load's class sets the title, the background colour and the chart's half-transparent fill. The
 * bars are drawn white, with no labels above them and no average line.
 */
#include "screens/usage/UsageDetailsHeaderTableViewCell.hpp"

#include "platform/ui/Console.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/usage/UsageChartValues.hpp"

using namespace platform::ui;

// A static registration, so the nib name can build this cell.
static const NibRegistration kUsageDetailsHeaderNib("UsageDetailsHeaderTableViewCell", [] {
  return std::make_shared<UsageDetailsHeaderTableViewCell>();
});

UsageDetailsHeaderTableViewCell::UsageDetailsHeaderTableViewCell() {
  cellBackgroundView = std::make_shared<View>();
  totalUnitsLabel = std::make_shared<Label>();
  // Index 0 puts the background beneath the labels and chart the base constructor added.
  contentView()->insertSubview(cellBackgroundView, 0);
  contentView()->insertSubview(totalUnitsLabel, 2);
}

void UsageDetailsHeaderTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  barChart->layer().cornerRadius = 3;
  barChart->layer().borderColor = Color::whiteColor();
  barChart->layer().borderWidth = 1;
  barChart->setClipsToBounds(false);
  selectionStyle = CellSelectionStyle::None;
  cellBackgroundView->layer().cornerRadius = 9;
  cellBackgroundView->setClipsToBounds(false);
}

void UsageDetailsHeaderTableViewCell::traceAndFit() {
  // Both widths are printed before fitChart, so the chart width shown is the one from before
  // fitting.
  Console::shared().print("\nlayout subviews : " + decimalText(barChart->frame().width()));
  Console::shared().print("\nlayout subvies tableview width : " + decimalText(tableViewWidth));
  fitChart();
}

void UsageDetailsHeaderTableViewCell::configure(const UsageLoad& load, const std::vector<std::string>& labels,
                                                std::optional<DisplayTypeEnum> type) {
  // Old drawings are cleared before the new load is stored and drawn.
  barChart->clear();
  usageLoad = load;
  sections = labels;
  displayType = type;
  traceAndFit();
  drawChart(*usageLoad, labels);
}

void UsageDetailsHeaderTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  traceAndFit();
  // The chart is redrawn on every layout pass, but only once a load and sections are stored.
  if (usageLoad && sections) drawChart(*usageLoad, *sections);
}

void UsageDetailsHeaderTableViewCell::drawChart(const UsageLoad& load, const std::vector<std::string>& labels) {
  const Color color = usage_chart::loadColor(load.type);
  barTitleLabel->setText(rawValue(load.type));
  totalUnitsLabel->textColor = Color::whiteColor();
  cellBackgroundView->backgroundColor = color;
  barChart->backgroundColor = color.withAlphaComponent(0.5);
  barChart->barTint = Color::whiteColor();
  unitsLabel->setText(load.units);
  totalUnitsLabel->setText(load.consumption);
  if (load.data) {
    const auto values = usage_chart::valuesOf(*load.data);
    // The width is read after fitChart, so the bars follow the fitted chart. Two more options
    // finish the shared list.
    auto options = usage_chart::options(values.size(), barChart->bounds().width(), true, Color::whiteColor(),
                                        displayType, displayType.value_or(DisplayTypeEnum::day));
    options.push_back({BarChartViewOption::Kind::xAxisTextColor, Color::whiteColor()});
    options.push_back({BarChartViewOption::Kind::shouldDrawAvgLine, false});
    barChart->setOptions(options);
    barChart->setDataEntries(values, usage_chart::barsAverageText(values));
    barChart->totalSections = labels;
  }
  // Without bar data the chart draws with whatever options and entries it already has.
  barChart->drawChart();
}
