#pragma once
// A vertical bar chart of one usage series, drawn with layers: bars that grow
// from the base line in 0.5 s, value labels above them, dashed separators
// with section labels, an optional dashed average line, a minimal y axis.
// It draws only when asked (drawChart); clear() removes drawings, never the
// settings or entries. The text renderer shows its bars as columns of text.
// Main thread.
//
// Layer tree: mainLayer in graphView's layer, graphView a subview of the
// chart; average lines alone go into the chart's own layer (index 1).
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/model/UsageSummary.hpp"
#include "platform/ui/View.hpp"

struct BarEntry {
  platform::ui::Color color;
  double height = 0;
  std::string title;
  std::string textValue;
  bool isMax = false;
  platform::ui::Color textColor;
};

struct BarChartViewOption {
  enum class Kind {
    space, bottomSpace, topSpace, xAxisLabelColor, yAxisNumberOfInterval, yAxisTitle, xAxisUnitLabel,
    isHiddenLabelAboveBar, isHiddenExceptBars, isGradientBar, sideMargin, barWidth, tintColor, shouldDrawAvgLine,
    xAxisTextColor, verticalLineInterval, displayType, averageVal
  };
  Kind kind;
  std::variant<double, int64_t, bool, std::string, platform::ui::Color, DisplayTypeEnum> value;
};

class BarChartView : public platform::ui::View {
 public:
  BarChartView();
  explicit BarChartView(const platform::ui::Rect& frame);
  const char* kind() const override { return "BarChartView"; }

  platform::ui::Color barTint;
  double space, topSpace, bottomSpace;
  platform::ui::Color xAxisLabelColor;
  int64_t yAxisNumberOfInterval;
  std::string yAxisTitle, xAxisUnitLabel;
  std::optional<std::vector<BarEntry>> dataEntries;
  std::string averageString;
  float averageVal;
  std::optional<std::vector<std::string>> totalSections;
  double bothSideMargin;
  std::shared_ptr<platform::ui::GradientLayer> mainLayer;
  std::shared_ptr<platform::ui::View> graphView;
  double yAxisLabelWidth, startHorizontalLineMargin, barWidth, xlabelWidth;
  double yAxisLabelFontSize, barLabelValueFontSize;
  bool isHiddenLabelAboveBar, isHiddenExceptBars, isGradientBar, shouldDrawAverageLine;
  platform::ui::Color xAxisTextColor;
  int64_t verticalLineInterval;
  DisplayTypeEnum displayType;

  void layoutSubviews() override;
  void setOptions(const std::vector<BarChartViewOption>& options);
  void setDataEntries(const std::vector<float>& values, const std::string& averageText);
  void drawChart();
  void clear();

  std::vector<std::string> renderedText() const override;

 private:
  void setUp();
  double baseLine() const;
  double plotHeight() const;
  void drawBar(size_t index, const BarEntry& entry, float maximum);
  void drawSeparator(double x, const std::string& title);
  void drawAverageLine(float value, std::optional<float> maximum);
  void drawYAxis();
  std::shared_ptr<platform::ui::TextLayer> textLayer(const platform::ui::Rect& frame, const std::string& text,
                                                      const platform::ui::Color& color, double fontSize);
};
