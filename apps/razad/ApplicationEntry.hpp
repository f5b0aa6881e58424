#pragma once
// The application the launcher runs. Until the application's own start-up
// (its delegate) is wired in here, it is the launcher's demo application.
#include <memory>

#include "platform/ui/Application.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate();

// Connects the layers: every higher layer registers into the seams of the
// layers below it (the mesh store, the cache). Called first thing at start-up.
void registerSeams();

}  // namespace razad
