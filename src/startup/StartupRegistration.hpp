#pragma once
// Connects the layers before anything uses them: every higher layer registers
// into the seams of the layers below it (the mesh store, the cache, the mesh
// models, the mesh cloud client, connectivity), and a placeholder stands in
// for every storyboard screen not in this build. Runs when the application
// delegate is made, before launch; a second call changes nothing that the
// first set up. Main thread only.
void registerApplicationLayers();
