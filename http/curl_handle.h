#pragma once

#include <memory>
#include <string>

#include <curl/curl.h>

namespace trialdesk {

// One owner for each libcurl handle, freed on every path.

struct CurlEasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlUrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// A curl_slist that grows line by line. curl_slist_append gives NULL and
// leaves the list alone when it runs out of memory, so the owner keeps the
// old head in that case.
class CurlHeaderList {
public:
    bool append(const std::string& line) {
        curl_slist* grown = curl_slist_append(head_.get(), line.c_str());
        if (grown == nullptr) return false;
        if (!head_) head_.reset(grown);  // later appends give the same head back
        return true;
    }
    curl_slist* get() const noexcept { return head_.get(); }

private:
    struct Deleter {
        void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
    };
    std::unique_ptr<curl_slist, Deleter> head_;
};

}  // namespace trialdesk
