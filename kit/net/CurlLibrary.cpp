#include "CurlLibrary.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/SystemLibrary.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The libraries' names as the loader knows them (kit/CMakeLists.txt gives them).
#ifndef KIT_CURL_SONAME
#error "KIT_CURL_SONAME: the name libcurl is loaded by"
#endif
#ifndef KIT_SSL_SONAME
#error "KIT_SSL_SONAME: the name libssl is loaded by"
#endif

namespace kit::curl {

namespace {

struct Loading {
    std::once_flag once;
    const Library* library = nullptr;
    std::atomic<bool> over{false};
    std::mutex mutex;  // guards what follows
    std::vector<std::function<void()>> waiting;
    std::thread thread;
    bool finishing = false;  // no thread is started any more: the process is ending
    bool held = false;  // a waiting request starts no thread: loadAhead will
    // Joined when the process ends, should it end while loading.
    ~Loading()
    {
        if (thread.joinable())
            thread.join();
    }
};

Loading& loading()
{
    static Loading state;
    return state;
}

// Kept for the rest of the process: nothing loaded is ever unloaded.
const Library* load()
{
    static Library library;
    Library& l = library;
    const SystemLibrary curl(KIT_CURL_SONAME, QStringLiteral("HTTP"));
    if (!curl.loaded())
        return nullptr;
    const SystemLibrary ssl(KIT_SSL_SONAME, QStringLiteral("HTTP"));
    const bool found = curl.find("curl_global_init", l.global_init) && curl.find("curl_version_info", l.version_info) &&
        curl.find("curl_easy_init", l.easy_init) && curl.find("curl_easy_cleanup", l.easy_cleanup) &&
        curl.find("curl_easy_setopt", l.easy_setopt) && curl.find("curl_easy_getinfo", l.easy_getinfo) &&
        curl.find("curl_easy_strerror", l.easy_strerror) && curl.find("curl_slist_append", l.slist_append) &&
        curl.find("curl_slist_free_all", l.slist_free_all) && curl.find("curl_multi_init", l.multi_init) &&
        curl.find("curl_multi_cleanup", l.multi_cleanup) && curl.find("curl_multi_setopt", l.multi_setopt) &&
        curl.find("curl_multi_add_handle", l.multi_add_handle) &&
        curl.find("curl_multi_remove_handle", l.multi_remove_handle) &&
        curl.find("curl_multi_socket_action", l.multi_socket_action) &&
        curl.find("curl_multi_info_read", l.multi_info_read) && ssl.find("d2i_X509", l.d2i_X509) &&
        ssl.find("X509_free", l.X509_free) && ssl.find("X509_up_ref", l.X509_up_ref) &&
        ssl.find("SSL_CTX_get_cert_store", l.SSL_CTX_get_cert_store) &&
        ssl.find("X509_STORE_add_cert", l.X509_STORE_add_cert);
    if (!found)
        return nullptr;
    // The global set-up (OpenSSL's with it) is not thread-safe in every libcurl: elsewhere the
    // transport makes it on the main thread, before its first request.
    const curl_version_info_data* info = l.version_info(CURLVERSION_NOW);
    if (info && (info->features & CURL_VERSION_THREADSAFE) != 0)
        l.global_init(CURL_GLOBAL_DEFAULT);
    return &library;
}

void loadOnce()
{
    Loading& state = loading();
    std::call_once(state.once, [&state] {
        state.library = load();
        std::vector<std::function<void()>> waiting;
        {
            const std::lock_guard lock(state.mutex);
            state.over = true;
            waiting = std::exchange(state.waiting, {});
        }
        for (auto& work : waiting)
            dispatch::main(std::move(work));
    });
}

// With the mutex held.
void startThread(Loading& state)
{
    if (!state.over && !state.finishing && !state.held && !state.thread.joinable())
        state.thread = std::thread(loadOnce);
}

}  // namespace

void holdLoading()
{
    Loading& state = loading();
    const std::lock_guard lock(state.mutex);
    state.held = true;
}

void loadAhead()
{
    Loading& state = loading();
    const std::lock_guard lock(state.mutex);
    state.held = false;
    startThread(state);
}

bool isLoaded()
{
    return loading().over;
}

const Library* library()
{
    loadOnce();
    return loading().library;
}

void finishLoading()
{
    Loading& state = loading();
    std::thread thread;
    {
        const std::lock_guard lock(state.mutex);
        state.finishing = true;
        thread = std::move(state.thread);
    }
    if (thread.joinable())
        thread.join();
}

void whenLoaded(std::function<void()> work)
{
    Loading& state = loading();
    bool here = false;
    {
        const std::lock_guard lock(state.mutex);
        if (!state.over && !state.finishing) {
            state.waiting.push_back(std::move(work));
            startThread(state);
            return;
        }
        here = !state.over;
    }
    // Past finishLoading no thread is started: what is still asked for loads here.
    if (here)
        loadOnce();
    dispatch::main(std::move(work));
}

}  // namespace kit::curl
