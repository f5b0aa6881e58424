#pragma once
// Hands a result to a completion that callers may leave empty.
#include <utility>

template <typename Completion, typename... Values>
void reply(const Completion& completion, Values&&... values) {
  if (completion) completion(std::forward<Values>(values)...);
}
