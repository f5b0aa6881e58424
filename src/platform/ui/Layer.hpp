#pragma once
// The layer behind every view, and free-standing layers: corner radius,
// border, shadow, mask, sublayers, contents image and the animations added
// to it. Plain data; nothing is composited.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Animation.hpp"
#include "platform/ui/AttributedString.hpp"
#include "platform/ui/BezierPath.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer() = default;
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  virtual const char* kind() const { return "Layer"; }

  std::string name;
  Rect frame;
  std::optional<Color> backgroundColor;
  double opacity = 1;
  bool isHidden = false;
  double cornerRadius = 0;
  unsigned maskedCorners = AllCorners;
  double borderWidth = 0;
  std::optional<Color> borderColor;
  std::optional<Color> shadowColor;
  double shadowOpacity = 0;
  double shadowRadius = 3;
  Size shadowOffset{0, -3};
  std::optional<BezierPath> shadowPath;
  bool masksToBounds = false;
  ImagePtr contents;
  std::shared_ptr<Layer> mask;
  AffineTransform affineTransform;

  Rect bounds() const { return {0, 0, frame.width(), frame.height()}; }
  void setBounds(const Rect& b) { frame.size = b.size; }

  // Sublayers, back to front.
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  Layer* superlayer() const { return superlayer_; }
  void addSublayer(std::shared_ptr<Layer> layer);
  void insertSublayer(std::shared_ptr<Layer> layer, size_t index);
  void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
  void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
  void removeFromSuperlayer();

  // Adds a copy of `animation` under `key`, replacing (and stopping) one
  // already there. An empty key gets a fresh one. It ends totalTime() later
  // on the main run loop, unless removed first.
  void add(const Animation& animation, const std::string& key);
  std::shared_ptr<Animation> animation(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  void removeAnimation(const std::string& key);
  void removeAllAnimations();

 private:
  struct Running {
    std::shared_ptr<Animation> animation;
    uint64_t generation;
    bool stopped = false;  // ran to its end but kept (not removed on completion)
  };
  void finish(const std::string& key, uint64_t generation);

  std::vector<std::shared_ptr<Layer>> sublayers_;
  Layer* superlayer_ = nullptr;
  std::map<std::string, Running> animations_;
  std::vector<std::string> animationOrder_;
  uint64_t nextGeneration_ = 1;
};

class GradientLayer : public Layer {
 public:
  const char* kind() const override { return "GradientLayer"; }
  std::vector<Color> colors;
  std::vector<double> locations;
  Point startPoint{0.5, 0};
  Point endPoint{0.5, 1};
};

class ShapeLayer : public Layer {
 public:
  const char* kind() const override { return "ShapeLayer"; }
  std::optional<BezierPath> path;
  std::optional<Color> fillColor = Color::black();
  std::optional<Color> strokeColor;
  double lineWidth = 1;
  std::vector<double> lineDashPattern;
  double strokeStart = 0;
  double strokeEnd = 1;
  std::string lineCap = "butt";
  std::string lineJoin = "miter";
};

class TextLayer : public Layer {
 public:
  const char* kind() const override { return "TextLayer"; }
  std::string string;
  std::optional<Font> font;
  double fontSize = 36;
  std::optional<Color> foregroundColor;
  TextAlignment alignmentMode = TextAlignment::Natural;
  bool isWrapped = false;
  double contentsScale = 1;
};

}  // namespace platform::ui
