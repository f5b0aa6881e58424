#pragma once
// Saving the configuration: the place tree the cache holds goes to the cloud
// in one PUT, after the place's battens and fans have been put into its
// "Smart Loads" room (when it has one; otherwise they stay where they are).
// The completion is called exactly once, on the main queue: true when the
// cloud answered "200", false on every failure, including no "PlaceUID", no
// network and no cached place. Every failure but the missing network (which
// the callers check first) is shown to the person.
#include <functional>

// May be called from any thread. `smartLoadsKnown` false asks for the Smart
// Loads rooms to be refreshed from the cloud first (not waited for).
void syncPlaceToCloud(bool smartLoadsKnown, std::function<void(bool)> completion);

// Saving the configuration as the settings ask for it: whether the cache
// holds the place's Smart Loads room, then syncPlaceToCloud with that answer.
// The chain shows its own progress and messages; the completion is called
// once, on the main queue, with whether the cloud took the place.
void saveConfigurationToCloud(std::function<void(bool)> completion);
