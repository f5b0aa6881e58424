/*
 * Loads the demo icon list into the shared image catalogue; when that fails it reports the missing
 * resource and returns false.
 */
#include "sim/home/DemoImages.hpp"

#include "platform/Settings.hpp"
#include "platform/ui/Image.hpp"

namespace sim {

bool loadDemoImages() {
  if (platform::ui::ImageCatalog::shared().loadList(platform::Settings::resourcePath(kDemoImagesResource))) return true;
  platform::Settings::reportMissingResource(kDemoImagesResource);
  return false;
}

}  // namespace sim
