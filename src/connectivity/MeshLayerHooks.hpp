#pragma once
// Wires this layer into the mesh app layer below it: the Bluetooth central's
// power and bridge reports go to BLEManager, and every data block a mesh
// device sends goes to a new ServiceUtility, and a new default place takes
// its pass phrase from BLEManager. Run at start-up, on the main
// thread, after the mesh layer's singletons exist (and again after a reset
// of the singletons).
namespace MeshLayerHooks {

void install();

}  // namespace MeshLayerHooks
