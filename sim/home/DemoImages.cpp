#include "sim/home/DemoImages.hpp"

#include "platform/Settings.hpp"
#include "platform/ui/Image.hpp"

namespace sim {

bool loadDemoImages() {
  return platform::ui::ImageCatalog::shared().loadList(platform::Settings::resourcePath("DemoImages.txt"));
}

}  // namespace sim
