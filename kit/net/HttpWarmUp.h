#pragma once

namespace kit {

// Starts libcurl's global set-up (OpenSSL's with it: libraries paged in, configuration read) on a
// thread of its own, so that it runs beside the app's start-up rather than before its first
// request. Only where that set-up is thread-safe (libcurl says so); else the first request does
// it, as without this call. (A header of its own: the transport's is read by most of the app.)
void warmUpHttp();

}  // namespace kit
