#pragma once
// What every libcurl client of this layer shares: the one global
// initialisation of libcurl and the loop that drives one transfer through a
// multi handle on the calling thread. Used inside platform/net only.
#include <curl/curl.h>

#include <functional>
#include <string>

namespace pnet {

// curl_global_init, once per process, before the first handle is made.
void CurlGlobalInit();

// Runs `easy` on `multi` until the transfer ends, on the calling thread.
// Between waits, each at most 50 ms, `pump` runs (a window lets its pending
// messages run there) and `stopped` is asked; when it answers true the
// transfer is taken off the multi handle at once, which closes its
// connection without waiting for the server, and the result is
// CURLE_ABORTED_BY_CALLBACK. `easy` is on the multi handle only during the
// call. Either hook may be empty.
CURLcode RunTransfer(CURLM* multi, CURL* easy, const std::function<void()>& pump,
                     const std::function<bool()>& stopped);

// True for a host name or address a client may be pointed at: letters,
// digits, "-", "." and "_", or "[" an IPv6 address "]"; not empty.
bool IsPlainHostName(const std::string& name);

// True when the text holds a control character (below 0x20, or 0x7F).
bool HasControl(const std::string& text);

// Percent-encodes everything but unreserved URL characters (and "/" with
// `keepSlash`).
std::string UrlEncode(const std::string& text, bool keepSlash);

}  // namespace pnet
