#pragma once
// Saves in the persistent data folder. On a desktop a written file is on disk already; in a web
// page the folder lives in memory and is copied into the browser's own storage (IndexedDB)
// after each save, so that a closed tab loses nothing.
#include <cstdint>

namespace pondara::PersistentStorage {

// A save into the persistent data folder was written: make it last.
void Saved();
// How many saves were reported since the start (for tests).
int64_t SavesReported();

}  // namespace pondara::PersistentStorage
