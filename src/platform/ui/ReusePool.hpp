#pragma once
// Registration and reuse of cells by reuse identifier, for table and
// collection views. A class registration makes a fresh view with its factory;
// a nib registration instantiates the nib (awakeFromNib included). A later
// registration of the same identifier replaces the earlier one. Views handed
// back are reused before new ones are made.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;

class ReusePool {
 public:
  using Factory = std::function<std::shared_ptr<View>()>;

  void registerClass(const std::string& identifier, Factory factory);
  void registerNib(const std::string& nibName, const std::string& identifier);
  bool isRegistered(const std::string& identifier) const;

  // A reused or new view; `fresh` tells which. Null when the identifier is
  // not registered or the nib does not exist.
  std::shared_ptr<View> take(const std::string& identifier, bool& fresh);
  void giveBack(const std::string& identifier, std::shared_ptr<View> view);

  // A registration by a factory of a View subclass (a null factory removes
  // the identifier).
  template <typename V>
  void registerFactory(const std::string& identifier, std::function<std::shared_ptr<V>()> factory) {
    if (!factory) {
      registerClass(identifier, nullptr);
      return;
    }
    registerClass(identifier, [factory = std::move(factory)]() -> std::shared_ptr<View> { return factory(); });
  }

  // take() for a view of type V (which has a reuse identifier and
  // prepareForReuse()): the view is labelled with its identifier and, when
  // reused, prepared for reuse. Null when not registered or not a V.
  template <typename V>
  std::shared_ptr<V> dequeue(const std::string& identifier) {
    bool fresh = false;
    auto view = std::dynamic_pointer_cast<V>(take(identifier, fresh));
    if (!view) return nullptr;
    view->setReuseIdentifier(identifier);
    if (!fresh) view->prepareForReuse();
    return view;
  }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<View>>> pool_;
};

}  // namespace platform::ui
