#pragma once
// Registers the cache into the seams of the layers below it (the stored-place
// helpers' CachedPlaceGateway, the cloud client's handler of the rooms reply
// meant for the cache). Called once at the application's start, and by
// test fixtures that exercise those helpers; calling it again does no harm.
void registerCacheSeams();
