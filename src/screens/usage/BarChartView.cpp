/*
 * Draws a bar chart in layers. setUp takes defaults from BarChartViewInitialValues and builds
 * graphView, which hosts mainLayer; setOptions then overrides those defaults. setDataEntries turns
 * raw values into entries scaled by their maximum. drawChart clears mainLayer, widens graphView to
 * fit the bars, then adds the y-axis labels, average line, dashed section separators and bars.
 * Each bar's height is parsed back from its entry's text with readNumber. clear removes what
 * drawChart and drawAverageLine added, and renderedText gives a rough text picture of the drawn
 * bars.
 */
#include "screens/usage/BarChartView.hpp"

#include <charconv>
#include <cmath>

#include "app/model/BarChartViewInitialValues.hpp"
#include "platform/ui/Screen.hpp"
#include "screens/usage/UsageChartValues.hpp"

using namespace platform::ui;

namespace {

// Two system names map to their platform colours; any other name falls back to the stored RGBA
// components.
Color colorOf(const ChartColor& c) {
  if (c.systemName == "systemBlue") return Color::systemBlue();
  if (c.systemName == "systemGray") return Color::systemGray();
  return Color::rgb255(c.red, c.green, c.blue, c.alpha);
}

// A text that parses in full as a single-precision number.
std::optional<float> readNumber(const std::string& text) {
  // Empty text, or text that starts with a space, gives no number.
  if (text.empty() || text.front() == ' ') return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12kWh" fails while "12.5" gives 12.5.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// drawChart compares a bar's 1-based position with this count and skips the separator at that
// position.
size_t sectionCount(DisplayTypeEnum type) { return sectionLabels(type).size(); }

}  // namespace

BarChartView::BarChartView() { setUp(); }
BarChartView::BarChartView(const Rect& frame) : View(frame) { setUp(); }

// Both constructors call this, so every field starts from BarChartViewInitialValues before any
// option is applied.
void BarChartView::setUp() {
  const BarChartViewInitialValues v;
  barTint = colorOf(v.barTint);
  space = v.space;
  topSpace = v.topSpace;
  bottomSpace = v.bottomSpace;
  xAxisLabelColor = colorOf(v.xAxisLabelColor);
  yAxisNumberOfInterval = v.yAxisNumberOfInterval;
  averageVal = v.averageVal;
  bothSideMargin = v.bothSideMargin;
  yAxisLabelWidth = v.yAxisLabelWidth;
  startHorizontalLineMargin = v.startHorizontalLineMargin;
  barWidth = v.barWidth;
  xlabelWidth = BarChartViewInitialValues::xlabelWidth;
  yAxisLabelFontSize = v.yAxisLabelFontSize;
  barLabelValueFontSize = v.barLabelValueFontSize;
  isHiddenLabelAboveBar = v.isHiddenLabelAboveBar;
  isHiddenExceptBars = v.isHiddenExceptBars;
  isGradientBar = v.isGradientBar;
  shouldDrawAverageLine = v.shouldDrawAverageLine;
  xAxisTextColor = colorOf(v.xAxisTextColor);
  verticalLineInterval = v.verticalLineInterval;
  displayType = v.displayType;
  // mainLayer receives the bars, separators and labels; the average line goes on the view's own
  // layer instead.
  mainLayer = std::make_shared<GradientLayer>();
  graphView = std::make_shared<View>();
  graphView->layer().addSublayer(mainLayer);
  addSubview(graphView);
}

// At layout graphView fills the view; drawChart later widens it to fit the bars, and the next
// layout puts it back to the view's size.
void BarChartView::layoutSubviews() { graphView->setFrame({0, 0, frame().width(), frame().height()}); }

void BarChartView::setOptions(const std::vector<BarChartViewOption>& options) {
  using K = BarChartViewOption::Kind;
  for (const auto& o : options) {
    // Each kind expects one variant alternative, and std::get throws bad_variant_access if an
    // option carries another type.
    auto number = [&o] { return std::get<double>(o.value); };
    switch (o.kind) {
      case K::space: space = number(); break;
      case K::bottomSpace: bottomSpace = number(); break;
      case K::topSpace: topSpace = number(); break;
      case K::xAxisLabelColor: xAxisLabelColor = std::get<Color>(o.value); break;
      case K::yAxisNumberOfInterval: yAxisNumberOfInterval = std::get<int64_t>(o.value); break;
      case K::yAxisTitle:
        yAxisTitle = std::get<std::string>(o.value);
        // The y-axis column widens to fit the title at the current label font size, and it never
        // shrinks below its present width.
        yAxisLabelWidth = std::max(yAxisLabelWidth, Font::systemFont(yAxisLabelFontSize).widthOf(yAxisTitle));
        break;
      case K::xAxisUnitLabel: xAxisUnitLabel = std::get<std::string>(o.value); break;
      case K::isHiddenLabelAboveBar: isHiddenLabelAboveBar = std::get<bool>(o.value); break;
      case K::isHiddenExceptBars: isHiddenExceptBars = std::get<bool>(o.value); break;
      case K::isGradientBar: isGradientBar = std::get<bool>(o.value); break;
      case K::sideMargin: bothSideMargin = number(); break;
      case K::barWidth: barWidth = number(); break;
      case K::tintColor: barTint = std::get<Color>(o.value); break;
      case K::shouldDrawAvgLine: shouldDrawAverageLine = std::get<bool>(o.value); break;
      case K::xAxisTextColor: xAxisTextColor = std::get<Color>(o.value); break;
      case K::verticalLineInterval: verticalLineInterval = std::get<int64_t>(o.value); break;
      case K::displayType: displayType = std::get<DisplayTypeEnum>(o.value); break;
      case K::averageVal: averageVal = static_cast<float>(number()); break;
    }
  }
}

void BarChartView::setDataEntries(const std::vector<float>& values, const std::string& averageText) {
  // Empty input leaves the previous entries and average text untouched.
  if (values.empty()) return;
  float maximum = values.front();
  for (float v : values)
    if (v > maximum) maximum = v;
  std::vector<BarEntry> entries;
  entries.reserve(values.size());
  // Each height is the value's share of the maximum, so values 2, 4 and 8 give 0.25, 0.5 and 1.0.
  // Every entry equal to the maximum is flagged. Labels are the 1-based position followed by the
  // unit label, for example "3h".
  for (size_t i = 0; i < values.size(); ++i) {
    entries.push_back({Color::rgb255(61, 172, 247), static_cast<double>(values[i]) / static_cast<double>(maximum),
                       std::to_string(i + 1) + xAxisUnitLabel, decimalText(values[i]), values[i] == maximum,
                       xAxisLabelColor});
  }
  averageString = averageText;
  dataEntries = std::move(entries);
}

// This is the y of the zero line: the layer height less the bottom space left for the x-axis
// labels.
double BarChartView::baseLine() const { return mainLayer->frame.height() - bottomSpace; }
// This is the vertical room for bars between the zero line and topSpace.
double BarChartView::plotHeight() const { return mainLayer->frame.height() - bottomSpace - topSpace; }

void BarChartView::drawChart() {
  // With no entries, or none flagged as the maximum, the function returns before clearing, so the
  // previous layers stay.
  if (!dataEntries || dataEntries->empty()) return;
  const BarEntry* maxEntry = nullptr;
  for (const auto& e : *dataEntries)
    if (e.isMax && !maxEntry) maxEntry = &e;
  if (!maxEntry) return;
  while (!mainLayer->sublayers().empty()) mainLayer->sublayers().back()->removeFromSuperlayer();
  // Hidden mode sets these three fields to zero, and nothing here restores them, so later draws
  // keep them at zero.
  if (isHiddenExceptBars) yAxisLabelWidth = startHorizontalLineMargin = bottomSpace = 0;
  const double s = barWidth + space;
  const size_t n = dataEntries->size();
  // Each bar takes one pitch s. For example, margin 10, bar 20, space 10, five bars, y-axis 30 and
  // line margin 0 give 20 + 20 + 120 + 30 = 190.
  const double width = 2 * bothSideMargin + barWidth + s * static_cast<double>(n - 1) + yAxisLabelWidth -
                       startHorizontalLineMargin;
  graphView->setFrame({graphView->frame().origin, {width, frame().height()}});
  mainLayer->frame = {0, 0, graphView->frame().width(), graphView->frame().height()};
  if (!isHiddenExceptBars) drawYAxis();
  // The maximum is read back from the maximum entry's text. If it does not parse, no bar is drawn,
  // but separators still are and the average line sits on the zero line.
  const std::optional<float> maximum = readNumber(maxEntry->textValue);
  if (shouldDrawAverageLine) drawAverageLine(averageVal, maximum);
  const auto& sections = totalSections;
  if (sections && !sections->empty()) drawSeparator(0, sections->front());
  // k counts bars since the last separator; when it reaches verticalLineInterval a separator is
  // drawn and k resets. With an interval of 6, separators follow bars 6, 12 and 18. An interval of
  // 0 or less never matches, so only the first separator appears.
  int64_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    ++k;
    if (maximum) drawBar(i, (*dataEntries)[i], *maximum);
    if (k != verticalLineInterval) continue;
    const size_t position = i + 1;
    // Day charts place the separator at s times the bar index; other types place it one pitch
    // further right, at s times the 1-based position.
    const double x = displayType == DisplayTypeEnum::day ? s * static_cast<double>(i) : s * static_cast<double>(position);
    // k equals the interval here, so index counts the intervals passed: position 12 with interval
    // 6 picks section 2.
    const size_t index = position / static_cast<size_t>(k);
    if (position != sectionCount(displayType) && sections && index < sections->size())
      drawSeparator(x, (*sections)[index]);
    k = 0;
  }
}

void BarChartView::drawBar(size_t index, const BarEntry& entry, float maximum) {
  // A bar whose text does not parse draws nothing, not even its label.
  const auto value = readNumber(entry.textValue);
  if (!value) return;
  const double x = yAxisLabelWidth + bothSideMargin + (barWidth + space) * static_cast<double>(index);
  const double yb = baseLine();
  // The top sits at the value's share of the plot height above the zero line: with plot height
  // 100, baseline 150 and value 3 of a maximum of 12, y is 125. A non-positive maximum keeps the
  // top at the zero line.
  const double y = maximum > 0 ? yb - plotHeight() * static_cast<double>(*value / maximum) : yb;
  // Only a positive entry height gets bar layers; the value label below is decided on its own.
  if (entry.height > 0) {
    auto makeLayer = [this]() -> std::shared_ptr<Layer> {
      if (!isGradientBar) {
        auto plain = std::make_shared<Layer>();
        plain->backgroundColor = barTint;
        return plain;
      }
      auto gradient = std::make_shared<GradientLayer>();
      gradient->colors = {barTint};
      return gradient;
    };
    // Bars start with zero height at the baseline. The end rects have negative height, so the bars
    // grow upward from yb.
    const Rect start{x, yb, barWidth, 0};
    auto bar = makeLayer();
    bar->cornerRadius = 4;
    if (isGradientBar) bar->maskedCorners = 3;
    bar->frame = start;
    mainLayer->addSublayer(bar);
    const double h = yb - y;
    auto grow = [&start](Layer& layer, const Rect& end) {
      BasicAnimation animation("bounds");
      animation.duration = 0.5;
      animation.fromValue = start;
      animation.toValue = end;
      // The animation holds its end value after finishing, and the model frame is set to the same
      // end rect.
      animation.isRemovedOnCompletion = false;
      animation.fillMode = FillMode::Forwards;
      layer.add(animation, "bounds");
      layer.frame = end;
    };
    // When the bar has height, a second layer of the same style is added over it and grows to half
    // the bar's height from the baseline.
    if (y != yb) {
      auto cover = makeLayer();
      cover->frame = start;
      mainLayer->addSublayer(cover);
      grow(*cover, {x, yb, barWidth, -h / 2});
    }
    grow(*bar, {x, yb, barWidth, -h});
  }
  // No label is drawn when labels are hidden or the value is zero or less.
  if (isHiddenLabelAboveBar || *value <= 0) return;
  const double whole = std::trunc(static_cast<double>(*value));
  // Values within the int64 range print as whole numbers, so 12.7 prints as "12"; larger ones go
  // through decimalText.
  const std::string text = std::fabs(whole) < 9.2e18 ? std::to_string(static_cast<int64_t>(whole)) : decimalText(whole);
  // The label is 12 points wider than the bar, centred on it, and starts 12 points above the bar's
  // top.
  mainLayer->addSublayer(textLayer({x - 6, y - 12, barWidth + 12, 16}, text, Color::rgb255(15, 46, 63),
                                   barLabelValueFontSize));
}

void BarChartView::drawSeparator(double x, const std::string& title) {
  auto line = std::make_shared<ShapeLayer>();
  BezierPath path;
  path.moveTo({x, 0});
  path.addLineTo({x, mainLayer->frame.height()});
  line->path = path;
  line->lineWidth = 0.5;
  line->lineJoin = "round";
  line->lineDashPattern = {3, 3};
  line->strokeColor = Color::rgb255(205, 205, 205);
  // Inserting at index 0 puts the dashed line beneath the bars and labels already in mainLayer.
  mainLayer->insertSublayer(line, 0);
  // The section title sits 4 points below the zero line, just right of the separator.
  auto label = textLayer({x + 2, mainLayer->frame.height() - bottomSpace + 4, xlabelWidth, 16}, title,
                         xAxisTextColor, barLabelValueFontSize);
  label->alignmentMode = TextAlignment::Left;
  mainLayer->addSublayer(label);
}

void BarChartView::drawAverageLine(float value, std::optional<float> maximum) {
  const double yb = baseLine();
  // The line uses the same scale as the bars; without a positive maximum it falls on the zero
  // line.
  const double y = maximum && *maximum > 0 ? yb - plotHeight() * static_cast<double>(value / *maximum) : yb;
  auto line = std::make_shared<ShapeLayer>();
  BezierPath path;
  path.moveTo({0, y});
  // The line runs from x 0 to 40 points past mainLayer's width.
  path.addLineTo({mainLayer->frame.width() + 40, y});
  line->path = path;
  line->lineWidth = 0.5;
  line->lineJoin = "round";
  line->lineDashPattern = {3, 3};
  line->strokeColor = Color::systemBlue();
  // The line is inserted into the view's own layer, which drawChart's clearing of mainLayer leaves
  // alone; clear removes it with the other shape layers there.
  layer().insertSublayer(line, 1);
  // "Avg" sits just below the line and the average text just above it, both 35 points in from
  // graphView's right edge.
  const double left = graphView->frame().width() - 35;
  mainLayer->addSublayer(textLayer({left, y + 4, 100, 16}, "Avg", barTint, barLabelValueFontSize));
  mainLayer->addSublayer(textLayer({left, y - 15, 100, 16}, averageString, barTint, barLabelValueFontSize));
}

void BarChartView::drawYAxis() {
  const Color grey = Color::rgb255(161, 161, 161);
  // This adds two right-aligned grey labels: "0" around the zero line, and the y-axis title 20
  // points above topSpace.
  for (const auto& [text, y] : {std::pair<std::string, double>{"0", baseLine() - 10}, {yAxisTitle, topSpace - 20}}) {
    auto label = textLayer({0, y, yAxisLabelWidth, 16}, text, grey, yAxisLabelFontSize);
    // This clears the font that textLayer set, leaving only fontSize on the layer.
    label->font.reset();
    label->alignmentMode = TextAlignment::Right;
    mainLayer->addSublayer(label);
  }
}

std::shared_ptr<TextLayer> BarChartView::textLayer(const Rect& frame, const std::string& text, const Color& color,
                                                   double fontSize) {
  auto label = std::make_shared<TextLayer>();
  label->frame = frame;
  label->string = text;
  label->foregroundColor = color;
  label->backgroundColor = Color::clear();
  label->alignmentMode = TextAlignment::Center;
  // Setting contentsScale to the screen scale keeps the text sharp on high-density screens.
  label->contentsScale = Screen::main().scale;
  label->font = Font::systemFont(fontSize);
  label->fontSize = fontSize;
  return label;
}

void BarChartView::clear() {
  // Without entries there is nothing to remove.
  if (!dataEntries) return;
  std::vector<std::shared_ptr<Layer>> lines;
  // Shape layers on the view's own layer, such as the average lines, are collected first so
  // removing them does not alter the list being walked.
  for (const auto& l : layer().sublayers())
    if (dynamic_cast<ShapeLayer*>(l.get())) lines.push_back(l);
  for (const auto& l : lines) l->removeFromSuperlayer();
  while (!mainLayer->sublayers().empty()) mainLayer->sublayers().back()->removeFromSuperlayer();
}

std::vector<std::string> BarChartView::renderedText() const {
  // Drawn bars only: nothing until drawChart has put layers in mainLayer.
  if (!dataEntries || dataEntries->empty() || mainLayer->sublayers().empty()) return {};
  // There are four rows, top to bottom. A bar fills row r when height × 4 ≥ r − 0.5, so height 0.5
  // fills rows 1 and 2. A positive height too short for row 1 shows ".".
  constexpr int kRows = 4;
  std::vector<std::string> lines;
  for (int row = kRows; row >= 1; --row) {
    std::string text;
    for (const auto& e : *dataEntries) text += e.height * kRows >= row - 0.5 ? '#' : (row == 1 && e.height > 0 ? '.' : ' ');
    lines.push_back("|" + text + "|");
  }
  if (!isHiddenLabelAboveBar) {
    std::string values;
    for (const auto& e : *dataEntries) {
      auto v = readNumber(e.textValue);
      // Values print truncated; values that do not parse, or are zero or less, print as 0.
      values += (values.empty() ? "" : " ") + (v && *v > 0 ? std::to_string(static_cast<int64_t>(*v)) : "0");
    }
    lines.push_back("values: " + values);
  }
  if (totalSections && !totalSections->empty()) {
    std::string axis;
    for (const auto& s : *totalSections) axis += (axis.empty() ? "" : "  ") + s;
    lines.push_back(axis);
  }
  if (shouldDrawAverageLine && !averageString.empty()) lines.push_back("Avg " + averageString);
  return lines;
}
