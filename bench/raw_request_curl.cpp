/*
 * The libcurl yardstick: the library object brackets the program with libcurl's global set-up and
 * clean-up. Each raw_request builds its own easy handle and header list, adds an optional POST
 * body, performs the request and frees both.
 */
#include "raw_request.h"

#include <curl/curl.h>

namespace {

// Reporting every byte as handled keeps libcurl reading to the end while the body is thrown away.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

RawRequestLibrary::RawRequestLibrary() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

RawRequestLibrary::~RawRequestLibrary() {
    curl_global_cleanup();
}

const char* raw_request_library() {
    return "libcurl";
}

void raw_request(const std::string& url, const std::vector<std::string>& header_lines, const std::string* form) {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const std::string& line : header_lines) headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    if (form) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
