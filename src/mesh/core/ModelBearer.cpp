/*
 * Hands out the one shared bearer record, made afresh after a singleton reset.
 */
#include "mesh/core/ModelBearer.hpp"

#include "platform/Singletons.hpp"

ModelBearer& ModelBearer::sharedInstance() { return platform::ResettableSingleton<ModelBearer>::get(); }
