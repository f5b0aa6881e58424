#pragma once
// Nibs: views laid out outside code, registered by name. Instantiating one
// makes the view and calls its awakeFromNib, as loading a nib does. Screens
// register their cells' nibs (usually from a static initialiser beside the
// cell); a name nobody registered gives nothing.
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class View;

class Nib {
 public:
  using Factory = std::function<std::shared_ptr<View>()>;

  static void registerNib(const std::string& name, Factory factory);
  static void unregisterNib(const std::string& name);
  static bool exists(const std::string& name);
  // The view made by the nib, awoken; null when no such nib.
  static std::shared_ptr<View> instantiate(const std::string& name);

  template <typename T>
  static void registerView(const std::string& name) {
    registerNib(name, [] { return std::make_shared<T>(); });
  }
};

// Registers a nib at start-up: static const NibRegistration r("Name", factory);
struct NibRegistration {
  NibRegistration(const std::string& name, Nib::Factory factory) { Nib::registerNib(name, std::move(factory)); }
};

}  // namespace platform::ui
