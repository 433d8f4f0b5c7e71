// HTTP over libcurl.
//
// libcurl has no status callbacks of the kind the session reports, so the
// lines come from the hooks that mark the same stages: the name is being
// resolved before the transfer starts, it is resolved when the socket is
// opened, the connection stands when the request is about to go out, and the
// response has arrived with its first header line. The status of the answer
// is checked before any body byte reaches the caller, so an error page never
// passes for data; a body that ends before its announced length, a stall
// below the low-speed limit and a raised cancel flag all end the transfer
// with their own outcome.
#include "platform/net.h"
#include "platform/number_text.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Runs libcurl's process-wide setup exactly once, even when several threads start transfers
// together, and caches the result. Every later call returns that first result, so a failed setup
// is never retried.
bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        // libcurl gives up on a slow name lookup (a cancel, the connect
        // timeout) by leaving its resolver thread running on its own. When
        // libcurl came in with a module (the download module), the host
        // unloads it after the call: keep the library mapped for the rest of
        // the process so that such a thread never returns into freed code.
        Dl_info info{};
        // dladdr finds the shared object that holds curl_easy_init. Reopening it with RTLD_NOLOAD
        // adds a reference only if it is already loaded, and RTLD_NODELETE keeps it mapped after
        // the last dlclose.
        if (dladdr(reinterpret_cast<void*>(&curl_easy_init), &info) != 0 && info.dli_fname)
            ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
    return ok;
}

// Caps a result message at 255 bytes, counted in bytes rather than characters.
std::string Cut255(std::string s) {
    if (s.size() > 255) s.resize(255);
    return s;
}

// Returns the host part of the URL, as libcurl's URL parser sees it. Returns an empty string when
// the URL does not parse or has no host, so callers skip the name-resolving line and treat the
// host as not loopback.
std::string HostOf(std::string_view url) {
    std::string host;
    CURLU* u = curl_url();
    if (!u) return host;
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h) {
            host = h;
            curl_free(h);
        }
    }
    curl_url_cleanup(u);
    return host;
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (host == "localhost" || host.ends_with(".localhost")) return true;
    // Both the bracketed and the bare IPv6 forms are accepted, so the check does not depend on how
    // the host was extracted.
    if (host == "[::1]" || host == "::1") return true;
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// Everything the callbacks need during one transfer.
struct Transfer {
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    const HttpCallbacks* callbacks = nullptr;
    std::string host;
    bool resolved = false;
    bool connected = false;
    // Each of these three flags makes its stage's status lines appear once per transfer, however
    // many times libcurl calls the hook.
    bool responded = false;
    bool started = false;
    // Set by the first Start call and remembered, so every later body chunk is refused with the
    // same answer.
    bool badStatus = false;
    bool refused = false;  // onData said no
    long status = 0;
    // -1 means the server announced no length; ShortBody is judged only when this is zero or more.
    std::int64_t length = -1;
    std::uint64_t received = 0;

    void Status(unsigned code, std::string_view info = {}) const {
        if (!callbacks->status) return;
        // A code that StatusLine maps to nothing (nullopt) produces no line at all.
        const auto line = StatusLine(code, {reinterpret_cast<const std::uint8_t*>(info.data()), info.size()});
        if (line) callbacks->status(*line);
    }
    // The status of the final answer decides whether its body is data.
    bool Start() {
        // Start is idempotent. Only the first call reads the response code and fires onStart,
        // whether it comes from OnBody or from HttpGet after the transfer.
        if (started) return !badStatus;
        started = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Any answer outside 200–299 is refused here, before onData sees a byte. The 0 that OnBody
        // then returns makes libcurl stop with a write error, which HttpGet reports as a status
        // error.
        if (status < 200 || status > 299) {
            badStatus = true;
            return false;
        }
        curl_off_t len = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) != CURLE_OK) len = -1;
        length = len;
        if (callbacks->onStart) callbacks->onStart(length);
        return true;
    }
};

// libcurl calls this once for each address it tries. The resolved flag keeps "Resolved" to a
// single line, while "Connecting" repeats for every attempt.
curl_socket_t OpenSocket(void* clientp, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(clientp);
    if (!t->resolved) {
        t->resolved = true;
        t->Status(kStatusNameResolved, t->host);
    }
    t->Status(kStatusConnecting);
    // SOCK_CLOEXEC keeps the socket from being inherited by programs started with exec. A failed
    // socket() returns -1, which libcurl treats as a failed connect.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int PreRequest(void* clientp, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(clientp);
    // connected tells HttpGet two things: whether a failure happened before a connection stood
    // (CannotConnect), and whether to report the closing lines.
    t->connected = true;
    t->Status(kStatusConnected);
    t->Status(kStatusSendingRequest);
    return CURL_PREREQFUNC_OK;
}

std::size_t OnHeader(char* buffer, std::size_t size, std::size_t n, void* userdata) {
    auto* t = static_cast<Transfer*>(userdata);
    if (!t->responded) {
        t->responded = true;
        t->Status(kStatusRequestSent);
        t->Status(kStatusResponseReceived);
    }
    (void)buffer;
    // Returning anything other than size * n would make libcurl abort the transfer.
    return size * n;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* userdata) {
    auto* t = static_cast<Transfer*>(userdata);
    const std::size_t bytes = size * n;
    // A refused status returns 0 without calling onData, so an error page never reaches the
    // caller.
    if (!t->Start()) return 0;
    if (t->callbacks->onData &&
        !t->callbacks->onData(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), bytes))) {
        // refused separates a storage refusal from the write error that a bad status also causes.
        t->refused = true;
        return 0;
    }
    t->received += bytes;
    return bytes;
}

int OnProgress(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(clientp);
    const std::atomic<bool>* cancel = t->request->cancel;
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which becomes the
    // Cancelled outcome.
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

bool InitNetwork() { return GlobalInit(); }

// Returns -1 when the length is unknown or zero, and 100 once at least the whole length has
// arrived. Otherwise it floors: 50 of 200 bytes gives 25. The 128-bit product cannot overflow for
// any 64-bit count.
int ProgressPercent(std::uint64_t received, std::int64_t length) {
    if (length <= 0) return -1;
    const auto total = static_cast<std::uint64_t>(length);
    if (received >= total) return 100;
    return static_cast<int>((static_cast<unsigned __int128>(received) * 100) / total);
}

HttpResult HttpGet(const HttpRequest& request, const HttpCallbacks& callbacks) {
    GlobalInit();
    HttpResult result;
    Transfer t;
    t.request = &request;
    t.callbacks = &callbacks;
    t.host = HostOf(request.url);

    // A cancel raised before the call returns before any handle is created or any status line is
    // sent.
    if (request.cancel && request.cancel->load()) {
        result.outcome = HttpOutcome::Cancelled;
        result.message = "Cancelled";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.message = "Cannot start a transfer";
        return result;
    }
    t.curl = curl;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    if (request.noCache) {
        headers = curl_slist_append(headers, "Pragma: no-cache");
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
    }

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only http and https are allowed, and redirects may not switch to another scheme. At most 5
    // redirects are followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this, libcurl may use signals for its timeouts, which is unsafe in a threaded
    // program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // The receive buffer is kept between 1024 bytes and 1 MiB. A request for 100 becomes 1024,
    // while the 4095 that FetchText asks for passes unchanged.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(std::clamp<std::size_t>(request.chunkBytes, 1024, 1 << 20)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &PreRequest);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress must be switched on, or libcurl never calls OnProgress and the cancel flag would go
    // unchecked.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    if (!t.host.empty()) t.Status(kStatusResolvingName, t.host);
    const CURLcode rc = curl_easy_perform(curl);
    // With no body bytes the write callback never ran. Start runs here instead, so the status is
    // still checked and onStart still sees the length.
    if (rc == CURLE_OK && !t.started) t.Start();  // an empty body, or no body at all
    // The transfer failed before any body arrived; the code and length are still read, so the
    // result reports whatever libcurl learned.
    if (!t.started) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.status);
        curl_off_t len = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK) t.length = len;
    }

    result.status = t.status;
    result.length = t.length;
    result.received = t.received;
    // The error buffer holds libcurl's specific message when it wrote one; otherwise the generic
    // text for the code is used.
    const std::string detail = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
    // This test must come first, because a refused status also ends the transfer as a write error.
    if (t.badStatus || (rc == CURLE_OK && (t.status < 200 || t.status > 299))) {
        result.outcome = HttpOutcome::HttpStatus;
        result.message = "The server answered with status " + std::to_string(t.status);
    } else if (rc == CURLE_OK) {
        // libcurl can return OK while fewer bytes arrived than announced. With a length of 1000
        // and 800 bytes received, the outcome is ShortBody.
        if (t.length >= 0 && t.received < static_cast<std::uint64_t>(t.length)) {
            result.outcome = HttpOutcome::ShortBody;
            result.message = "The transfer ended before the whole file arrived";
        } else {
            result.outcome = HttpOutcome::Ok;
        }
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = HttpOutcome::Cancelled;
        result.message = "Cancelled";
    } else if (rc == CURLE_WRITE_ERROR && t.refused) {
        result.outcome = HttpOutcome::WriteFailed;
        result.message = "The received data could not be stored";
    } else if (rc == CURLE_PARTIAL_FILE) {
        result.outcome = HttpOutcome::ShortBody;
        result.message = detail;
    } else if (!t.connected && (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST ||
                                rc == CURLE_COULDNT_RESOLVE_PROXY || rc == CURLE_OPERATION_TIMEDOUT ||
                                rc == CURLE_SSL_CONNECT_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR)) {
        result.outcome = HttpOutcome::CannotConnect;
        result.message = detail;
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        result.outcome = HttpOutcome::TimedOut;
        result.message = detail;
    } else {
        result.outcome = HttpOutcome::Failed;
        result.message = detail;
    }
    result.message = Cut255(result.message);

    // The header list is freed only after the handle that refers to it.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // The closing lines are shown only when a connection stood, so a failed connect never reports
    // closing one.
    if (t.connected) {
        t.Status(kStatusClosingConnection);
        t.Status(kStatusConnectionClosed);
    }
    return result;
}

bool NetworkAvailable(std::string_view url) {
    // A loopback URL needs no outside interface, so it always counts as reachable.
    if (IsLoopbackHost(HostOf(url))) return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: let the transfer find out
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        // Only an IPv4 or IPv6 interface that is both up and running, and is not loopback, counts.
        // The loop stops at the first one found.
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

CStatusInternetSession::CStatusInternetSession(std::string agent, StatusSink statusWindow)
    : m_agent(std::move(agent)) {
    // EnableStatus clears the sink, so the given sink is stored only after it has run.
    EnableStatus();
    m_statusWindow = std::move(statusWindow);
}

void CStatusInternetSession::EnableStatus() {
    m_statusWindow = nullptr;
    GlobalInit();
}

std::optional<std::string> StatusLine(unsigned code, std::span<const std::uint8_t> info) {
    const std::string text = info.empty() ? std::string() : std::string(reinterpret_cast<const char*>(info.data()), info.size());
    char buffer[512];
    switch (code) {
    // These texts are built from the info bytes, read as a string that is not NUL-terminated.
    case kStatusResolvingName: return "Resolving name for " + text;
    case kStatusNameResolved: return "Resolved name for " + text;
    case kStatusConnecting: return std::string("Connecting to socket address ");
    case kStatusConnected: return std::string("Connected to socket address");
    case kStatusSendingRequest: return std::string("Sending request...");
    case kStatusRequestSent: return std::string("Request sent");
    case kStatusReceivingResponse: return std::nullopt;
    case kStatusResponseReceived: return std::string("Response received");
    case kStatusClosingConnection: return std::string("Closing the connection to the server");
    case kStatusConnectionClosed: return std::string("Connection to the server closed");
    // The empty line that this code produces clears the shown status when a new request starts.
    case kStatusHandleCreated: return std::string();
    case kStatusHandleClosing: return std::nullopt;
    case kStatusRequestComplete: {
        // An 8-byte info holds two little-endian 32-bit words. For example, the bytes 01 00 00 00
        // 05 00 00 00 print as 00000001 and 00000005.
        if (info.size() != 8) return std::string("Request complete");
        const auto word = [&info](std::size_t at) {
            return std::uint32_t{info[at]} | std::uint32_t{info[at + 1]} << 8 | std::uint32_t{info[at + 2]} << 16 |
                   std::uint32_t{info[at + 3]} << 24;
        };
        std::snprintf(buffer, sizeof buffer, "Request complete, dwResult = %8.8X, dwError = %8.8X", word(0), word(4));
        return std::string(buffer);
    }
    default:
        std::snprintf(buffer, sizeof buffer, "Unknown status: %d", static_cast<int>(code));
        return std::string(buffer);
    }
}

void CStatusInternetSession::OnStatusCallback(unsigned code, std::span<const std::uint8_t> info) {
    if (const auto line = StatusLine(code, info)) SetStatusText("%s", line->c_str());
}

void CStatusInternetSession::ShowLine(const std::string& line) {
    m_statusText = line;
    if (m_statusWindow) m_statusWindow(m_statusText);
}

void CStatusInternetSession::SetStatusText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatNumbersV(format, args);
    va_end(args);
    // Formatted lines are cut to 511 bytes before they are stored and shown.
    if (line.size() > 511) line.resize(511);
    ShowLine(line);
}

HttpResult CStatusInternetSession::Get(HttpRequest request, HttpCallbacks callbacks) {
    if (request.agent.empty()) request.agent = m_agent;
    // Any status sink the caller passed is replaced, so every transfer line goes through ShowLine
    // into m_statusText and the window.
    callbacks.status = [this](const std::string& line) { ShowLine(line); };
    OnStatusCallback(kStatusHandleCreated);  // a new request handle
    return HttpGet(request, callbacks);
}

bool CHttpFetcher::Open(const std::string& agent, StatusSink statusWindow) {
    Close();
    m_session = std::make_unique<CStatusInternetSession>(agent, std::move(statusWindow));
    return m_session != nullptr;
}

void CHttpFetcher::Close() { m_session.reset(); }

int CHttpFetcher::FetchText(const std::string& url, std::string* text, const std::string& agent,
                            StatusSink statusWindow, const std::atomic<bool>* cancel, std::size_t maxBytes) {
    text->clear();
    // The session is opened on first use and kept for later fetches. A later call only swaps in a
    // new status window when it gives one.
    if (!m_session && !Open(agent, statusWindow)) return 0;
    if (statusWindow) m_session->SetStatusWindow(statusWindow);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    HttpRequest request;
    request.url = url;
    request.agent = agent;
    request.chunkBytes = 4095;
    request.connectTimeoutSeconds = m_connectSeconds;
    request.lowSpeedSeconds = m_lowSpeedSeconds;
    request.cancel = cancel;
    HttpCallbacks callbacks;
    CStatusInternetSession* session = m_session.get();
    // Going past maxBytes refuses the chunk, which ends the fetch as WriteFailed and returns 0.
    // The text keeps the chunks stored before the refusal.
    callbacks.onData = [&](std::span<const std::uint8_t> chunk) {
        if (text->size() + chunk.size() > maxBytes) return false;
        text->append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const long seconds = static_cast<long>(elapsed + 5.787037037037037e-06);
        const auto total = static_cast<long long>(text->size());
        // The rate is shown only after a whole second, which avoids dividing by zero. For example,
        // 20480 bytes after 2 seconds shows 10.0 Kb/s.
        if (seconds > 0)
            session->SetStatusText("Read %lld bytes (%0.1f Kb/s)", total,
                                   static_cast<double>(total) / 1024.0 / static_cast<double>(seconds));
        else
            session->SetStatusText("Read %lld bytes", total);
        return true;
    };
    const HttpResult r = session->Get(request, callbacks);
    // On failure the outcome's message stays on the status line; on success the line is cleared.
    if (!r.ok()) {
        session->SetStatusText("%s", r.message.c_str());
        return 0;
    }
    session->SetStatusText("%s", "");
    return 1;
}

}  // namespace platform
