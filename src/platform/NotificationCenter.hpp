#pragma once
// Named notifications with a user-information map, delivered synchronously on
// the posting thread, in the order observers were added. An observer added or
// removed during a post takes effect from the next post.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Value.hpp"

namespace platform {

struct Notification {
  std::string name;
  Value::Map userInfo;
  const void* object = nullptr;  // the poster, when it says who it is
};

class NotificationCenter {
 public:
  using Token = uint64_t;
  using Observer = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // An empty name observes every notification.
  Token addObserver(const std::string& name, Observer observer);
  void removeObserver(Token token);
  void post(const std::string& name, Value::Map userInfo = {}, const void* object = nullptr);
  size_t observerCount(const std::string& name) const;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace platform
