#pragma once
// Adds every model interface to the mesh core's ModelRegistry with the reply
// opcodes it reads, in the order the core searches them for failure blocks
// on a time-out, and gives the core its attention pass-through. Called once
// at start-up (and by tests after a reset of the singletons); a second call
// changes nothing.
void registerMeshModels();
