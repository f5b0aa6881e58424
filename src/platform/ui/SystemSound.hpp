#pragma once
// System sounds and haptic feedback, recorded in the order played.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

class SystemSound {
 public:
  static void play(uint32_t soundId);
  static const std::vector<uint32_t>& played();
};

// Haptic feedback: each event is recorded as "impact:<style>",
// "notification:<type>" or "selection".
class Haptics {
 public:
  static Haptics& shared();
  std::vector<std::string> events;
};

class ImpactFeedbackGenerator {
 public:
  enum class Style { Light, Medium, Heavy, Soft, Rigid };
  explicit ImpactFeedbackGenerator(Style style = Style::Medium) : style_(style) {}
  void prepare() {}
  void impactOccurred();

 private:
  Style style_;
};

class NotificationFeedbackGenerator {
 public:
  enum class Type { Success, Warning, Error };
  void prepare() {}
  void notificationOccurred(Type type);
};

class SelectionFeedbackGenerator {
 public:
  void prepare() {}
  void selectionChanged();
};

}  // namespace platform::ui
