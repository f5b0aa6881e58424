/*
 * Draws one room's usage as a bar chart row, with the room name, floor and units. The owner sets
 * usageLoad, sections and loadType and asks for layout; layoutSubviews then prints the widths to
 * the console, fits the chart to the cell and redraws from the stored data, so each layout pass
 * repaints the chart.
 */
#include "screens/usage/UsageRoomTableViewCell.hpp"

#include "platform/ui/Console.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/usage/UsageChartValues.hpp"

using namespace platform::ui;

static const NibRegistration kUsageRoomTableViewCellNib("UsageRoomTableViewCell",
                                                        [] { return std::make_shared<UsageRoomTableViewCell>(); });

UsageRoomTableViewCell::UsageRoomTableViewCell() {
  floorNameLabel = std::make_shared<Label>();
  // Inserted at index 1 among the content view's subviews, not appended on top of them.
  contentView()->insertSubview(floorNameLabel, 1);
}

void UsageRoomTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  Console::shared().print("\nlayout subviews : " + decimalText(barChart->frame().width()));
  Console::shared().print("\nlayout subvies tableview width : " + decimalText(tableViewWidth));
  fitChart();
  // Drawing waits until all three inputs are present; a cell laid out before it is configured
  // keeps its fitted but empty chart.
  if (usageLoad && sections && loadType) drawChart(*usageLoad);
}

void UsageRoomTableViewCell::drawChart(const RoomUsageData& room) {
  barTitleLabel->setText(room.roomName.value_or("") + " >");
  floorNameLabel->textColor = Color::darkGray();
  unitsLabel->setText(unitsText(room.displayType));
  floorNameLabel->setText(room.floor.value_or(""));
  // An absent or empty load skips options and values, yet drawChart below still runs on whatever
  // the chart already holds.
  if (room.load && !room.load->empty()) {
    const auto values = usage_chart::valuesOf(*room.load);
    auto options = usage_chart::options(values.size(), barChart->bounds().width(), false,
                                        usage_chart::loadColor(*loadType), room.displayType, room.displayType);
    // Room rows never show the average line.
    options.push_back({BarChartViewOption::Kind::shouldDrawAvgLine, false});
    barChart->setOptions(options);
    fill(values, usage_chart::barsAverageText(values));
  }
  barChart->drawChart();
}
