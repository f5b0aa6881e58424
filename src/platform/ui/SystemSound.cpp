/*
 * Records played sound ids and haptic events in resettable singletons, so callers can read them
 * back in the order they happened. Each feedback generator appends one text event to the shared
 * Haptics list.
 */
#include "platform/ui/SystemSound.hpp"

#include "platform/Singletons.hpp"

namespace platform::ui {
namespace {

struct SoundLog {
  std::vector<uint32_t> played;
};

SoundLog& soundLog() { return ResettableSingleton<SoundLog>::get(); }

}  // namespace

void SystemSound::play(uint32_t soundId) { soundLog().played.push_back(soundId); }
const std::vector<uint32_t>& SystemSound::played() { return soundLog().played; }

Haptics& Haptics::shared() { return ResettableSingleton<Haptics>::get(); }

void ImpactFeedbackGenerator::impactOccurred() {
  // Indexed by the enum's order: Style::Heavy is 2, giving "impact:heavy".
  static const char* const names[] = {"light", "medium", "heavy", "soft", "rigid"};
  Haptics::shared().events.push_back(std::string("impact:") + names[static_cast<int>(style_)]);
}

void NotificationFeedbackGenerator::notificationOccurred(Type type) {
  static const char* const names[] = {"success", "warning", "error"};
  Haptics::shared().events.push_back(std::string("notification:") + names[static_cast<int>(type)]);
}

void SelectionFeedbackGenerator::selectionChanged() { Haptics::shared().events.push_back("selection"); }

}  // namespace platform::ui
