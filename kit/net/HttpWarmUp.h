#pragma once

namespace kit {

// Starts loading libcurl (and the libraries under it) on a thread of its own, with its global
// set-up where libcurl says that is thread-safe, so that it runs beside the app's start-up
// rather than before its first request; requests started meanwhile wait for it. Without this
// call, the first request starts the loading. (A header of its own: the transport's is read by
// most of the app.)
void warmUpHttp();
// Until warmUpHttp, requests wait for libcurl without loading it: the app calls this as it
// launches, so that no thread loads libraries beside its first frame.
void holdHttpUntilWarmUp();

}  // namespace kit
