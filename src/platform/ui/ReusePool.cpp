/*
 * Keeps a factory for each reuse identifier and a stack of handed-back views for each identifier.
 * take() pops the most recently returned view before it calls the factory, and giveBack() stores
 * views only for identifiers that are still registered.
 */
#include "platform/ui/ReusePool.hpp"

#include "platform/ui/Nib.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

void ReusePool::registerClass(const std::string& identifier, Factory factory) {
  if (factory) {
    factories_[identifier] = std::move(factory);
  } else {
    factories_.erase(identifier);
  }
  // Re-registering drops the spare views made under the old registration, so take() never returns
  // a view built by a replaced factory.
  pool_.erase(identifier);
}

void ReusePool::registerNib(const std::string& nibName, const std::string& identifier) {
  registerClass(identifier, [nibName] { return Nib::instantiate(nibName); });
}

bool ReusePool::isRegistered(const std::string& identifier) const { return factories_.count(identifier) > 0; }

std::shared_ptr<View> ReusePool::take(const std::string& identifier, bool& fresh) {
  fresh = false;
  auto& spare = pool_[identifier];
  if (!spare.empty()) {
    auto view = std::move(spare.back());
    spare.pop_back();
    return view;
  }
  auto it = factories_.find(identifier);
  if (it == factories_.end()) return nullptr;
  fresh = true;
  return it->second();
}

void ReusePool::giveBack(const std::string& identifier, std::shared_ptr<View> view) {
  if (view && !identifier.empty() && isRegistered(identifier)) pool_[identifier].push_back(std::move(view));
}

}  // namespace platform::ui
