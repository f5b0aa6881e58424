#pragma once
// Storyboards as registries of screens by identifier. Each screen library
// registers its screens' factories under their storyboard ("Main") and
// identifier from its registration function, which start-up calls.
// Instantiating an identifier nobody registered gives nothing, and the typed
// instantiate<T>() gives nothing when the screen is of another class.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class Storyboard {
 public:
  using Factory = std::function<ViewControllerPtr()>;

  static Storyboard named(const std::string& name) { return Storyboard(name); }
  static Storyboard main() { return Storyboard("Main"); }

  static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory);
  static void unregisterScene(const std::string& storyboard, const std::string& identifier);
  static void setInitialScene(const std::string& storyboard, const std::string& identifier);

  const std::string& name() const { return name_; }
  bool hasScene(const std::string& identifier) const;
  std::vector<std::string> identifiers() const;

  // A new screen of that identifier (its storyboardIdentifier set), or null.
  ViewControllerPtr instantiateViewController(const std::string& identifier) const;
  ViewControllerPtr instantiateInitialViewController() const;
  template <typename T>
  std::shared_ptr<T> instantiate(const std::string& identifier) const {
    return std::dynamic_pointer_cast<T>(instantiateViewController(identifier));
  }

 private:
  explicit Storyboard(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace platform::ui
