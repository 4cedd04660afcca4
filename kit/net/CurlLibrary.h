#pragma once

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <functional>

namespace kit::curl {

// libcurl, and the few OpenSSL calls the transport makes beside it, loaded with dlopen rather than
// linked. libcurl brings some thirty libraries of its own (OpenSSL, GnuTLS, Kerberos, LDAP, SSH,
// HTTP/2, IDN, ...) that every process of the app would otherwise load and relocate before its
// first line runs, though no request leaves before the first frame is drawn. Loaded once for the
// process and kept: on a thread of its own (loadAhead), or by the first caller of library().
struct Library {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_socket_action) multi_socket_action = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::d2i_X509) d2i_X509 = nullptr;
    decltype(&::X509_free) X509_free = nullptr;
    decltype(&::X509_up_ref) X509_up_ref = nullptr;
    decltype(&::SSL_CTX_get_cert_store) SSL_CTX_get_cert_store = nullptr;
    decltype(&::X509_STORE_add_cert) X509_STORE_add_cert = nullptr;
};

// Starts loading on a thread of its own, unless it has started already. libcurl's global set-up
// runs there too where libcurl says it is thread-safe.
void loadAhead();
// Until loadAhead, a request that waits for the library starts no loading of its own.
void holdLoading();
// Whether loading is over, whatever came of it: library() then returns at once.
bool isLoaded();
// The library, loaded here if it was not (waiting for a load under way); null when it cannot be
// loaded (said once in the log).
const Library* library();
// Runs `work` on the main thread once loading is over (posted, also when it is over already), and
// starts loading if nothing has (and nothing holds it).
void whenLoaded(std::function<void()> work);
// Waits for a load under way on its thread, and starts no thread afterwards (a later load is made
// by the caller that wants it). For the end of the process: OpenSSL, which libcurl's set-up
// initialises, tears itself down as the process exits, under a load still going.
void finishLoading();

}  // namespace kit::curl
