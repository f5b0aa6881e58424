#pragma once
// The application the launcher runs: the application's own delegate.
#include <memory>

#include "platform/ui/Application.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate();

}  // namespace razad
