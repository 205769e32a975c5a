#include "platform/persistent_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pondara::PersistentStorage {

namespace {
int64_t& Count() {
    static int64_t count = 0;
    return count;
}
}  // namespace

void Saved() {
    ++Count();
#ifdef __EMSCRIPTEN__
    // The page (web/pre.js) copies the folder into IndexedDB, one copy at a time.
    EM_ASM({
        if (Module.pondaraFlushSaves) Module.pondaraFlushSaves();
    });
#endif
}

int64_t SavesReported() { return Count(); }

}  // namespace pondara::PersistentStorage
