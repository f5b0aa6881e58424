/*
 * Installs the REST cloud client and the model cloud endpoints, each only when none is set yet, so
 * later calls keep the earlier registrations.
 */
#include "mesh/client_restful/api/MeshCloudClientRegistration.hpp"

#include <memory>

#include "mesh/client_restful/api/RIVOzavModelCloudEndpoints.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/ModelBearer.hpp"

void registerMeshCloudClient() {
  auto& mesh = MeshServiceApi::sharedInstance();
  if (!mesh.cloudClient()) mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  if (!ModelBearer::sharedInstance().endpoints()) RIVOzavModelCloudEndpoints::registerWithModels();
}
