#pragma once
// Registers the mesh store into the seams of the layers below it: the place
// parser's MeshPlaceStore (app model) and the stored-place helpers'
// MeshPlaceEntities (utilities). Called once at the application's start, and
// by test fixtures that exercise those callers; calling it again does no harm.
void registerMeshStoreSeams();
