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

struct CurlMultiDeleter {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// An easy handle added to a multi handle, and taken out again on every path
// before either is cleaned up (curl_multi_remove_handle(3)); taking out one
// whose transfer is still under way ends the transfer and closes its
// connection.
class CurlMultiMember {
public:
    CurlMultiMember(CURLM* multi, CURL* easy)
        : multi_(multi), easy_(curl_multi_add_handle(multi, easy) == CURLM_OK ? easy : nullptr) {}
    ~CurlMultiMember() {
        if (easy_ != nullptr) curl_multi_remove_handle(multi_, easy_);
    }
    CurlMultiMember(const CurlMultiMember&) = delete;
    CurlMultiMember& operator=(const CurlMultiMember&) = delete;

    explicit operator bool() const noexcept { return easy_ != nullptr; }

private:
    CURLM* multi_;
    CURL* easy_;
};

struct CurlUrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// A text that libcurl allocated (curl_url_get and the like).
struct CurlFreeDeleter {
    void operator()(char* text) const noexcept { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFreeDeleter>;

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
