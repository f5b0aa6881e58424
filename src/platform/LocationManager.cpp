/*
 * Gives LocationManager one process-wide instance through the resettable singleton registry.
 */
#include "platform/LocationManager.hpp"

#include "platform/Singletons.hpp"

namespace platform {

LocationManager& LocationManager::shared() { return ResettableSingleton<LocationManager>::get(); }

}  // namespace platform
