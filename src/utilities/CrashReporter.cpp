/*
 * Gives the one shared CrashReporter held by the platform's resettable singleton.
 */
#include "utilities/CrashReporter.hpp"

#include "platform/Singletons.hpp"

CrashReporter& CrashReporter::shared() { return platform::ResettableSingleton<CrashReporter>::get(); }
