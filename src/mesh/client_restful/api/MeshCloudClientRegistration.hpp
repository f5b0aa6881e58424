#pragma once
// Registers the mesh cloud client into the mesh core below it: the REST
// bearer behind MeshServiceApi (RIVOzavMeshCloudClient), and the model cloud
// endpoints with the bearer type that the model interfaces read
// (RIVOzavModelCloudEndpoints), so that once the application switches to the
// gateway or cloud bearer the models send through the cloud. Start-up, main
// thread; a second call keeps what the first registered.
void registerMeshCloudClient();
