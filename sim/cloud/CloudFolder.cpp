/*
 * Makes the certificate folder through platform::OwnedFolder with the "razad-cloud-" prefix and
 * turns a failure into an exception, so any CloudFolder that exists has its folder.
 */
#include "sim/cloud/CloudFolder.hpp"

#include <stdexcept>

namespace sim {
namespace {

constexpr const char* kPrefix = "razad-cloud-";

}  // namespace

CloudFolder::CloudFolder(const std::filesystem::path& parent) : folder_(parent, kPrefix) {
  if (!folder_.made())
    throw std::runtime_error("simulated cloud: cannot make a folder for its certificate in " + parent.string() + ": " +
                             folder_.failure().message());
}

}  // namespace sim
