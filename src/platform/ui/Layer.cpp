/*
 * Keeps a layer tree in which parents own their children through shared pointers and children
 * point back with raw pointers, along with keyed animations that end through a callback on the
 * main run loop. Insertion first detaches a layer from any old parent, so a layer sits in at most
 * one sublayer list. Each added animation gets a generation number that its delayed callback
 * carries, so a callback for a replaced animation finds a newer generation under the key and does
 * nothing.
 */
#include "platform/ui/Layer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/RunLoop.hpp"

namespace platform::ui {

Layer::~Layer() {
  // Children may outlive this layer through other owners, so their back pointers are cleared to
  // keep them from pointing at a destroyed parent.
  for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index) {
  // A null layer, or this layer itself, is ignored.
  if (!layer || layer.get() == this) return;
  layer->removeFromSuperlayer();
  // The clamp comes after removal, because removing a layer from this same list shrinks it; an
  // index past the end appends.
  index = std::min(index, sublayers_.size());
  layer->superlayer_ = this;
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == sibling; });
  // An unknown sibling puts the layer at the back, index 0.
  insertSublayer(std::move(layer), it == sublayers_.end() ? 0 : static_cast<size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == sibling; });
  // Removing the layer first may shift the sibling; find it again afterwards.
  layer->removeFromSuperlayer();
  it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& s) { return s.get() == sibling; });
  // An unknown sibling puts the layer in front of all the others.
  insertSublayer(std::move(layer), it == sublayers_.end() ? sublayers_.size() : static_cast<size_t>(it - sublayers_.begin()) + 1);
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  superlayer_ = nullptr;
  // Erasing the parent's entry can destroy this layer mid-call without this reference.
  auto keep = shared_from_this();  // the parent's vector may hold the last reference
  std::erase_if(parent->sublayers_, [&](const auto& s) { return s.get() == this; });
}

void Layer::add(const Animation& animation, const std::string& requestedKey) {
  // An empty key becomes "animation-" plus the next generation, for example "animation-4" when
  // nextGeneration_ is 4.
  std::string key = requestedKey.empty() ? "animation-" + std::to_string(nextGeneration_) : requestedKey;
  // An animation already under this key is stopped with onStop(false) before the new one is
  // stored.
  removeAnimation(key);
  const uint64_t generation = nextGeneration_++;
  auto copy = animation.clone();
  animations_[key] = Running{copy, generation, false};
  animationOrder_.push_back(key);
  const double total = copy->totalTime();
  if (std::isinf(total)) return;  // repeats until removed
  std::weak_ptr<Layer> weak = weak_from_this();
  auto end = [weak, key, generation] {
    if (auto self = weak.lock()) self->finish(key, generation);
  };
  if (weak.expired()) return;  // a layer not owned by a shared_ptr cannot be called back
  RunLoop::main().postAfter(total, std::move(end));
}

void Layer::finish(const std::string& key, uint64_t generation) {
  auto it = animations_.find(key);
  // A callback whose animation was removed or replaced finds no entry, or another generation, and
  // is dropped.
  if (it == animations_.end() || it->second.generation != generation) return;
  auto animation = it->second.animation;
  if (animation->isRemovedOnCompletion) {
    animations_.erase(it);
    std::erase(animationOrder_, key);
  } else {
    // A kept animation is marked stopped, so a later removeAnimation does not call onStop a second
    // time.
    it->second.stopped = true;
  }
  if (animation->onStop) animation->onStop(true);
}

std::shared_ptr<Animation> Layer::animation(const std::string& key) const {
  auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : it->second.animation;
}

std::vector<std::string> Layer::animationKeys() const { return animationOrder_; }

void Layer::removeAnimation(const std::string& key) {
  auto it = animations_.find(key);
  if (it == animations_.end()) return;
  auto animation = it->second.animation;
  const bool alreadyStopped = it->second.stopped;
  animations_.erase(it);
  std::erase(animationOrder_, key);
  // onStop(false) fires only for an animation still running, not one that already ended and was
  // kept.
  if (!alreadyStopped && animation->onStop) animation->onStop(false);
}

void Layer::removeAllAnimations() {
  // animationKeys returns a copy, so erasing from animationOrder_ inside the loop is harmless.
  for (const auto& key : animationKeys()) removeAnimation(key);
}

}  // namespace platform::ui
