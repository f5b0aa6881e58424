#pragma once
// The values a newly made bar chart holds before any usage screen configures
// it. The chart (with the usage screens) starts from this record; the objects
// it makes for itself (its series `dataEntries`, none at first, its gradient
// layer `mainLayer` and its plain `graphView`) are not values and are not here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/UsageSummary.hpp"

// A colour by the platform's name ("systemBlue") or by its components out of 255.
struct ChartColor {
  std::string systemName;  // empty for a colour given by components
  int red = 0;
  int green = 0;
  int blue = 0;
  double alpha = 1.0;

  bool operator==(const ChartColor&) const = default;
};

struct BarChartViewInitialValues {
  ChartColor barTint{"systemBlue"};
  double space = 5;
  double topSpace = 40;
  double bottomSpace = 40;
  ChartColor xAxisLabelColor{"", 128, 128, 128, 1.0};
  int64_t yAxisNumberOfInterval = 24;
  int64_t xAxisNumberOfInterval = 5;
  std::string yAxisTitle;
  std::string xAxisUnitLabel;
  std::string averageString;
  float averageVal = 0;
  std::optional<std::vector<std::string>> totalSections;
  double bothSideMargin = 10;
  static constexpr double minimumBarWidth = 3;
  double yAxisLabelWidth = 0;
  static constexpr int64_t yAxisMaxInterval = 10;
  static constexpr double firstBarXpos = 28;
  static constexpr double barValueBaseMargin = 12;
  double startHorizontalLineMargin = 4;
  double startVerticalLineMargin = 20;
  double widthBetweenZeroAndFirst = 16;
  double barWidth = 8;
  static constexpr double xlabelWidth = 50;
  double yAxisLabelFontSize = 8;
  double barLabelValueFontSize = 9;
  bool isHiddenLabelAboveBar = false;
  bool isHiddenExceptBars = false;
  bool isGradientBar = false;
  std::vector<std::string> yAxisLabels;
  static constexpr const char* rightSpace = "rSpace";
  bool shouldDrawAverageLine = true;
  ChartColor xAxisTextColor{"systemGray"};
  bool showAverageLine = true;
  int64_t verticalLineInterval = 0;
  DisplayTypeEnum displayType = DisplayTypeEnum::day;
};
