// One request of an exchange over WinHTTP, in its asynchronous mode: the
// requesting thread waits for each step's callback with the request's
// deadline, and for the program's closing (abandon_requests), and ends a
// request by closing its handle. Cookies, redirects, keep-alive and
// authentication of WinHTTP's own are off: the routine does these itself.
#include "http/hop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_set>

#include "http/http_request.h"
#include "http/protocol_text.h"
#include "http/winhttp_handle.h"
#include "http/winhttp_result.h"
#include "http/winhttp_url.h"

namespace trialdesk {

namespace {

using Clock = std::chrono::steady_clock;

// A connect that takes a minute and a receive that stalls for half a
// minute end the exchange early, as with libcurl; the caller's time limit
// bounds the whole of it.
constexpr DWORD kConnectTimeoutMs = 60000;
constexpr DWORD kStallTimeoutMs = 30000;
// The largest header section WinHTTP reads (64 KiB unless told): the block
// is kept whole, whatever its size, up to this.
constexpr DWORD kMaxHeaderBytes = 16 * 1024 * 1024;
constexpr DWORD kReadPiece = 64 * 1024;

// What one step of the request (send, headers, data, read) reported, shared
// by the requesting thread and the callback, which WinHTTP runs on threads
// of its own.
struct StepState {
    std::mutex mutex;
    std::condition_variable changed;
    bool completed = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;
    bool abandoned = false;

    // The bytes WinHTTP sends from and reads into. After an abandonment or
    // a time-out the requesting thread closes the handle and goes, while a
    // send or a read may still be under way: WinHTTP's documentation wants
    // the POST body until the response has been received or the handle has
    // closed, and a read's buffer until its completion. Kept here, they
    // live until the handle's closing callback lets the state go.
    std::string body;
    std::string read_buffer = std::string(kReadPiece, '\0');
};

// The closing flag of the program, and the requests waiting for a step, so
// that the closing can wake each of them.
class Abandonment {
public:
    void abandon() {
        abandoned_.store(true);
        std::lock_guard lock(mutex_);
        for (StepState* state : waiting_) {
            std::lock_guard state_lock(state->mutex);
            state->abandoned = true;
            state->changed.notify_all();
        }
    }
    void allow() { abandoned_.store(false); }
    bool abandoned() const { return abandoned_.load(); }

    void watch(StepState* state) {
        std::lock_guard lock(mutex_);
        waiting_.insert(state);
    }
    void unwatch(StepState* state) {
        std::lock_guard lock(mutex_);
        waiting_.erase(state);
    }

private:
    std::atomic<bool> abandoned_ = false;
    std::mutex mutex_;
    std::unordered_set<StepState*> waiting_;
};

Abandonment& abandonment() {
    static Abandonment instance;
    return instance;
}

// The callback's context: an owner of the step state of its own, on the
// heap, which the last callback of the handle (handle closing) frees, so
// that a late callback never reaches a state that is gone.
using StepOwner = std::shared_ptr<StepState>;

void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* owner = reinterpret_cast<StepOwner*>(context);
    if (owner == nullptr) return;
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete owner;
        return;
    }
    StepState& state = **owner;
    {
        std::lock_guard lock(state.mutex);
        switch (status) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            state.bytes = *static_cast<const DWORD*>(info);
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            state.bytes = length;
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: {
            const DWORD error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
            state.error = error == ERROR_SUCCESS ? ERROR_WINHTTP_INTERNAL_ERROR : error;
            break;
        }
        default:
            return;
        }
        state.completed = true;
    }
    state.changed.notify_all();
}

// Registers a step state for the wake-up while it lives. A request checks
// the flag only after this: an abandonment either comes after the
// registration and wakes it, or came before and is seen.
class AbandonmentWatch {
public:
    explicit AbandonmentWatch(StepState* state) : state_(state) { abandonment().watch(state_); }
    ~AbandonmentWatch() { abandonment().unwatch(state_); }
    AbandonmentWatch(const AbandonmentWatch&) = delete;
    AbandonmentWatch& operator=(const AbandonmentWatch&) = delete;

private:
    StepState* state_;
};

}  // namespace

struct HopHandles {
    WinHttpUrl url;
    Verb verb = Verb::get;
    HopAnswer* answer = nullptr;
    std::shared_ptr<StepState> state = std::make_shared<StepState>();
    WinHttpHandle session;
    WinHttpHandle connection;
    WinHttpHandle request;
};

void HopHandlesDeleter::operator()(HopHandles* handles) const noexcept {
    delete handles;
}

PreparedHop prepare_hop(const Hop& hop, const HopSetup& setup, HopAnswer& answer) {
    std::optional<WinHttpUrl> url = read_url(hop.url);
    if (!url) return {};
    PreparedHop handles(new HopHandles);
    handles->url = *url;
    handles->verb = hop.verb;
    handles->state->body = setup.body;
    handles->answer = &answer;

    // An empty proxy text makes a direct connection, whatever the system's
    // proxy settings; a proxy serves http and https URLs alike.
    const std::wstring proxy = widen_bytes(setup.proxy);
    handles->session.reset(WinHttpOpen(nullptr,  // no agent of its own: the block's User-Agent line names it
                                       proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                       proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxy.c_str(),
                                       WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    if (!handles->session) return {};
    const std::string connect_to = proxy.empty() && is_loopback_name(url->host) ? "127.0.0.1" : url->host;
    handles->connection.reset(WinHttpConnect(handles->session.get(), widen_bytes(connect_to).c_str(), url->port, 0));
    if (!handles->connection) return {};
    const wchar_t* verb = hop.verb == Verb::post ? L"POST" : hop.verb == Verb::head ? L"HEAD" : L"GET";
    // The path goes out as it stands: no escaping of WinHTTP's own.
    const DWORD flags = (url->secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                        WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
    handles->request.reset(WinHttpOpenRequest(handles->connection.get(), verb, widen_bytes(url->target).c_str(),
                                              nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!handles->request) return {};
    HINTERNET request = handles->request.get();

    if (WinHttpSetStatusCallback(request, on_status,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        return {};
    }
    auto* owner = new StepOwner(handles->state);
    auto context = reinterpret_cast<DWORD_PTR>(owner);
    if (!WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
        delete owner;
        return {};
    }
    DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_KEEP_ALIVE |
                     WINHTTP_DISABLE_AUTHENTICATION;
    DWORD header_limit = kMaxHeaderBytes;
    if (!WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features) ||
        !WinHttpSetOption(request, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &header_limit, sizeof header_limit)) {
        return {};
    }
    return handles;
}

namespace {

// The request's header lines for WinHTTP: the Host line first (the
// block's, or the URL's host and port), then the others in order; a POST
// names its body's length last, as libcurl does.
std::vector<std::string> winhttp_lines(const HopHandles& handles, const std::vector<std::string>& lines) {
    std::vector<std::string> out = {"Host: " + host_value(handles.url)};
    bool own_host = false;
    for (const std::string& line : lines) {
        if (is_header_named(line, "Host")) {
            if (!own_host) out.front() = line;
            own_host = true;
            continue;
        }
        out.push_back(line);
    }
    if (handles.verb == Verb::post) out.push_back("Content-Length: " + std::to_string(handles.state->body.size()));
    return out;
}

// Waits for the step under way; the reason it failed otherwise.
class Steps {
public:
    Steps(HopHandles& handles, Clock::time_point deadline) : handles_(handles), deadline_(deadline) {}

    // Before a step: clears the last one's report, and bounds a stall by
    // the time that is left.
    bool begin(HopEnd& end) {
        if (abandonment().abandoned()) return stop(end, TransferEnd::abandoned, RequestFailure::other);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) return stop(end, TransferEnd::broken, RequestFailure::timed_out);
        const int stall = static_cast<int>(std::min<long long>(left, kStallTimeoutMs));
        WinHttpSetTimeouts(handles_.request.get(), 0, static_cast<int>(kConnectTimeoutMs), stall, stall);
        std::lock_guard lock(handles_.state->mutex);
        handles_.state->completed = false;
        handles_.state->error = ERROR_SUCCESS;
        handles_.state->bytes = 0;
        return true;
    }

    // After a call that started a step: waits for its callback.
    bool wait(BOOL started, HopEnd& end) {
        if (!started) return stop(end, TransferEnd::broken, request_failure(GetLastError()));
        StepState& state = *handles_.state;
        std::unique_lock lock(state.mutex);
        const bool done = state.changed.wait_until(lock, deadline_, [&] { return state.completed || state.abandoned; });
        if (state.abandoned) {
            lock.unlock();
            return stop(end, TransferEnd::abandoned, RequestFailure::other);
        }
        if (!done) {
            lock.unlock();
            return stop(end, TransferEnd::broken, RequestFailure::timed_out);
        }
        if (state.error != ERROR_SUCCESS) {
            const DWORD error = state.error;
            lock.unlock();
            return stop(end, TransferEnd::broken, request_failure(error));
        }
        return true;
    }

    DWORD bytes() const {
        std::lock_guard lock(handles_.state->mutex);
        return handles_.state->bytes;
    }

    // Ends the request at once: closing its handle ends the step under way
    // and the connection.
    bool stop(HopEnd& end, TransferEnd how, RequestFailure why) {
        handles_.request.reset();
        end.end = how;
        end.failure = why;
        return false;
    }

private:
    HopHandles& handles_;
    Clock::time_point deadline_;
};

std::optional<DWORD> query_number(HINTERNET request, DWORD info) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!WinHttpQueryHeaders(request, info | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &value, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::wstring> query_text(HINTERNET request, DWORD info) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (!WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    text.resize(size / sizeof(wchar_t));
    return text;
}

// The raw header block of the final response, line by line, as WinHTTP
// keeps it: status line and header lines each ended by CR LF, and a blank
// line at the end when the header section arrived whole.
void read_header_block(HINTERNET request, ResponseHeaderBlock& headers) {
    const std::optional<std::wstring> raw = query_text(request, WINHTTP_QUERY_RAW_HEADERS_CRLF);
    if (!raw) return;
    const std::string block = narrow_bytes(*raw);
    std::string_view rest = block;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        headers.add_line(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

HopEnd send_hop(HopHandles& handles, const std::vector<std::string>& lines, Clock::time_point deadline) {
    HopEnd end;
    const AbandonmentWatch watch(handles.state.get());
    Steps steps(handles, deadline);
    if (!handles.request) return end;
    for (const std::string& line : winhttp_lines(handles, lines)) {
        // The Host line replaces WinHTTP's own; the others are added in order.
        const DWORD how = is_header_named(line, "Host") ? WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE
                                                 : WINHTTP_ADDREQ_FLAG_ADD;
        const std::wstring wide = widen_bytes(line);
        if (!WinHttpAddRequestHeaders(handles.request.get(), wide.c_str(), static_cast<DWORD>(wide.size()), how)) {
            return end;
        }
    }

    const DWORD body_size = handles.verb == Verb::post ? static_cast<DWORD>(handles.state->body.size()) : 0;
    void* body = body_size > 0 ? handles.state->body.data() : WINHTTP_NO_REQUEST_DATA;
    if (!steps.begin(end) ||
        !steps.wait(WinHttpSendRequest(handles.request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, body_size,
                                       body_size, 0),
                    end)) {
        return end;
    }
    if (!steps.begin(end) || !steps.wait(WinHttpReceiveResponse(handles.request.get(), nullptr), end)) return end;

    HINTERNET request = handles.request.get();
    HopAnswer& answer = *handles.answer;
    read_header_block(request, answer.headers);
    end.status = static_cast<long>(query_number(request, WINHTTP_QUERY_STATUS_CODE).value_or(0));
    if (end.status >= 300 && end.status < 400) {
        if (const std::optional<std::wstring> location = query_text(request, WINHTTP_QUERY_LOCATION)) {
            const std::string base = std::string(handles.url.secure ? "https://" : "http://") + host_value(handles.url) +
                                     handles.url.target;
            end.redirect = resolve_location(base, narrow_bytes(*location));
        }
    }
    const std::optional<DWORD> length = query_number(request, WINHTTP_QUERY_CONTENT_LENGTH);

    // The body, as much as has arrived at each step.
    std::string& piece = handles.state->read_buffer;
    std::size_t received = 0;
    for (;;) {
        if (!steps.begin(end) || !steps.wait(WinHttpQueryDataAvailable(request, nullptr), end)) return end;
        const DWORD available = std::min(steps.bytes(), kReadPiece);
        if (available == 0) break;
        if (!steps.begin(end) || !steps.wait(WinHttpReadData(request, piece.data(), available, nullptr), end)) {
            return end;
        }
        const DWORD read = steps.bytes();
        if (read == 0) break;
        received += read;
        // A body past its cap ends the transfer there.
        if (!answer.body.append(std::string_view(piece.data(), read))) {
            steps.stop(end, TransferEnd::broken, RequestFailure::other);
            return end;
        }
    }
    // WinHTTP ends the body where the connection ends; a Content-Length that
    // did not arrive whole is a broken exchange.
    if (length && handles.verb != Verb::head && received < *length) {
        steps.stop(end, TransferEnd::broken, RequestFailure::other);
        return end;
    }
    end.end = TransferEnd::answered;
    end.failure = RequestFailure::none;
    return end;
}

void abandon_requests() {
    abandonment().abandon();
}

void allow_requests() {
    abandonment().allow();
}

}  // namespace trialdesk
