// Loading libcurl on first use (see curl_library.h).
#ifndef __EMSCRIPTEN__
#include "platform/curl_library.h"

#include <dlfcn.h>

#include "platform/log.h"

namespace pondara::CurlLibrary {

namespace {

// F is deduced from the Api field passed in, so the cast gives each pointer its exact libcurl
// signature. A missing symbol leaves the field null.
template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

bool Load(Api& api) {
    // The run-time name of the library the build was made against.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Reading dlerror also clears it, so the message is fetched once and kept.
        const char* why = dlerror();
        Debug::LogError(Format("libcurl could not be loaded, nothing will be fetched: %s", why ? why : "unknown"));
        return false;
    }
    // Stops at the first missing name. A field added to Api needs its own Bind here, or it stays
    // null while Load still succeeds.
    bool ok =
        Bind(library, "curl_global_init", api.global_init) && Bind(library, "curl_easy_init", api.easy_init) &&
        Bind(library, "curl_easy_setopt", api.easy_setopt) && Bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
        Bind(library, "curl_easy_strerror", api.easy_strerror) &&
        Bind(library, "curl_easy_cleanup", api.easy_cleanup) && Bind(library, "curl_multi_init", api.multi_init) &&
        Bind(library, "curl_multi_add_handle", api.multi_add_handle) &&
        Bind(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
        Bind(library, "curl_multi_perform", api.multi_perform) &&
        Bind(library, "curl_multi_info_read", api.multi_info_read);
    if (!ok) {
        Debug::LogError("libcurl lacks functions the game needs; nothing will be fetched");
        // Pointers bound before the failing name may now dangle; Get hides them by returning null.
        dlclose(library);
    }
    return ok;  // a loaded library stays loaded for the rest of the process
}

}  // namespace

const Api* Get() {
    static Api api{};
    // Initialised once, even with threads racing; a failure is remembered too, so later calls
    // neither retry nor log again.
    static const bool loaded = Load(api);
    return loaded ? &api : nullptr;
}

}  // namespace pondara::CurlLibrary
#endif
