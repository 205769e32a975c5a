#pragma once
// libcurl, loaded when the first request is made rather than when the game starts: it and the
// thirty-odd libraries it pulls in cost ~10 ms of start-up before the first picture, and most
// runs never fetch anything. Desktop builds only (a web page uses the browser's fetch).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

namespace pondara::CurlLibrary {

struct Api {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
};

// The library's functions, loaded on the first call; null (and one error logged) when it can
// not be loaded.
const Api* Get();

}  // namespace pondara::CurlLibrary
#endif
