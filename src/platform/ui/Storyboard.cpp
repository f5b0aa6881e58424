/*
 * Keeps one process-wide registry, guarded by a mutex, that maps storyboard name to identifier to
 * factory and also holds each storyboard's initial identifier. A Storyboard value holds only its
 * name and consults the registry on every call, so registrations made after it was created are
 * still seen.
 */
#include "platform/ui/Storyboard.hpp"

#include <map>
#include <mutex>

namespace platform::ui {
namespace {

struct SceneRegistry {
  std::mutex mutex;
  std::map<std::string, std::map<std::string, Storyboard::Factory>> scenes;
  std::map<std::string, std::string> initial;
};

SceneRegistry& sceneRegistry() {
  // The function-local static is built on first use, so start-up registration does not depend on
  // the order in which globals are initialized.
  static SceneRegistry r;
  return r;
}

Storyboard::Factory findFactory(const std::string& storyboard, const std::string& identifier) {
  auto& r = sceneRegistry();
  std::lock_guard lock(r.mutex);
  auto board = r.scenes.find(storyboard);
  if (board == r.scenes.end()) return nullptr;
  auto scene = board->second.find(identifier);
  // Returns a copy of the factory, so the caller can run it after the lock is released.
  return scene == board->second.end() ? nullptr : scene->second;
}

}  // namespace

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, Factory factory) {
  auto& r = sceneRegistry();
  std::lock_guard lock(r.mutex);
  if (factory) {
    r.scenes[storyboard][identifier] = std::move(factory);
  } else {
    // A null factory removes the identifier, though operator[] still creates an empty entry for an
    // unknown storyboard.
    r.scenes[storyboard].erase(identifier);
  }
}

void Storyboard::unregisterScene(const std::string& storyboard, const std::string& identifier) {
  registerScene(storyboard, identifier, nullptr);
}

void Storyboard::setInitialScene(const std::string& storyboard, const std::string& identifier) {
  auto& r = sceneRegistry();
  std::lock_guard lock(r.mutex);
  r.initial[storyboard] = identifier;
}

bool Storyboard::hasScene(const std::string& identifier) const { return findFactory(name_, identifier) != nullptr; }

std::vector<std::string> Storyboard::identifiers() const {
  auto& r = sceneRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  if (auto board = r.scenes.find(name_); board != r.scenes.end()) {
    for (const auto& [id, factory] : board->second) out.push_back(id);
  }
  return out;
}

ViewControllerPtr Storyboard::instantiateViewController(const std::string& identifier) const {
  // The factory runs outside the lock, so it may itself instantiate other scenes without
  // deadlocking on the non-recursive mutex.
  Factory factory = findFactory(name_, identifier);
  if (!factory) return nullptr;
  ViewControllerPtr controller = factory();
  // A factory that returns null gives null, with no identifier set.
  if (controller) controller->storyboardIdentifier = identifier;
  return controller;
}

ViewControllerPtr Storyboard::instantiateInitialViewController() const {
  std::string identifier;
  {
    auto& r = sceneRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.initial.find(name_);
    if (it == r.initial.end()) return nullptr;
    identifier = it->second;
  }
  return instantiateViewController(identifier);
}

}  // namespace platform::ui
