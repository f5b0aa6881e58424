/*
 * Builds view controllers that append "name.event" strings to one shared vector, so a test can
 * compare the exact order of life-cycle calls across several screens. makeJournal creates the
 * vector, and screen creates a RecordingScreen bound to it and titled with its name.
 */
#pragma once
// Helpers shared by the UI toolkit tests: a screen that records its life
// cycle calls into a shared journal.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace ui_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

class RecordingScreen : public platform::ui::ViewController {
 public:
  RecordingScreen(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {
    setTitle(name_);
  }
  void viewDidLoad() override { note("load"); }
  // A "+" suffix marks an animated transition, so expected journals show whether each change was
  // animated.
  void viewWillAppear(bool animated) override { note(animated ? "willAppear+" : "willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool animated) override { note(animated ? "willDisappear+" : "willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }
  // A null parent is written as "didMove(nil)", which tells removal apart from adding.
  void didMove(platform::ui::ViewController* parent) override { note(parent ? "didMove" : "didMove(nil)"); }
  const std::string& name() const { return name_; }

 private:
  void note(const std::string& what) { journal_->push_back(name_ + "." + what); }
  std::string name_;
  Journal journal_;
};

inline std::shared_ptr<RecordingScreen> screen(const std::string& name, const Journal& journal) {
  return std::make_shared<RecordingScreen>(name, journal);
}

}  // namespace ui_test
