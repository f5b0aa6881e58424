#pragma once
// The base of a model interface: the frame plus the model's delegates.
// Delegates are not owned: a delegate removes itself before it goes away.
// They are called in the order they were added, over a snapshot, so a
// delegate may add or remove delegates while it is being called; one removed
// meanwhile is skipped.
#include <algorithm>
#include <vector>

#include "mesh/models/ModelFrame.hpp"

template <typename Delegate>
class ModelApi : public ModelFrame {
 public:
  void addDelegate(Delegate* delegate) {
    if (delegate && !hasDelegate(delegate)) delegates_.push_back(delegate);
  }
  void removeDelegate(Delegate* delegate) { std::erase(delegates_, delegate); }
  bool hasDelegate(const Delegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
  }
  const std::vector<Delegate*>& delegates() const { return delegates_; }
  void setDelegates(std::vector<Delegate*> delegates) { delegates_ = std::move(delegates); }

 protected:
  using ModelFrame::ModelFrame;

  template <typename Call>
  void forEachDelegate(Call&& call) const {
    std::vector<Delegate*> snapshot = delegates_;
    for (Delegate* delegate : snapshot)
      if (hasDelegate(delegate)) call(*delegate);
  }

 private:
  std::vector<Delegate*> delegates_;
};
