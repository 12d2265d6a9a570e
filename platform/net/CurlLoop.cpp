/*
 * Drives one libcurl transfer in steps, so that the calling thread gets control back between
 * waits, and holds the text checks and the encoder used to build URLs. Once the handle is added, a
 * transfer ends by its completion message, a multi error or a stop, and each of these ways out
 * passes the same removal.
 */
#include "platform/net/CurlLoop.h"

#include <cctype>
#include <mutex>

namespace pnet {

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLcode RunTransfer(CURLM* multi, CURL* easy, const std::function<void()>& pump,
                     const std::function<bool()>& stopped) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done) break;
        if (pump) pump();
        // Asked before the wait, so a stop made inside the pump does not sit out the 50 ms.
        if (stopped && stopped()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        // Asked again because a wake-up can end the poll early, and a stop should not cost another
        // round of work.
        if (stopped && stopped()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

bool IsPlainHostName(const std::string& name) {
    if (name.empty()) return false;
    if (name.front() == '[') {
        if (name.size() < 3 || name.back() != ']') return false;
        for (std::size_t i = 1; i + 1 < name.size(); ++i) {
            const unsigned char c = name[i];
            if (!(std::isxdigit(c) || c == ':' || c == '.')) return false;
        }
        return true;
    }
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.' || c == '_'))
            return false;
    return true;
}

bool HasControl(const std::string& text) {
    // The bytes are read as unsigned: as a signed char, 0x80 and above would be negative and pass
    // for control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string UrlEncode(const std::string& text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half comes first: byte 0xE6 gives hex[14] and hex[6], so "%E6".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace pnet
