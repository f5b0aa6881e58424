#pragma once
// A weak reference to an object: empty once the object is gone. Two entries
// are equal when both objects are gone, or when both are there and are the
// same object.
#include <memory>

template <typename T>
class Weak {
 public:
  Weak() = default;
  explicit Weak(const std::shared_ptr<T>& object) : value(object) {}

  std::weak_ptr<T> value;

  std::shared_ptr<T> get() const { return value.lock(); }

  bool operator==(const Weak& other) const {
    auto a = value.lock();
    auto b = other.value.lock();
    return a.get() == b.get();
  }
};
