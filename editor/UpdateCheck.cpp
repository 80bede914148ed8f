/*
 * Asks a configured https address for the latest compact version and shows the user what the
 * answer means. checkForUpdates starts one detached thread that runs the fetcher and passes the
 * fetched text to decide. By default the fetcher loads libcurl on first use and downloads a
 * size-capped body. The outcome returns to the message thread through callAsync, where the running
 * flag is cleared and showOutcome runs only while the checker is still alive. The Shared block is
 * held by both the checker and the thread, so the thread can finish after the checker is gone.
 */
#include "editor/UpdateCheck.h"

#include "editor/ShellOpen.h"
#include "editor/Version.h"

#include <juce_events/juce_events.h>

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>

namespace update
{
// Any document that is not exactly three digits after trimming is a server error, including the
// empty text of a failed fetch. Against a three-digit ourVersion, equal-length digit strings
// compare like numbers: "791" against "790" gives updateAvailable, and "790" gives upToDate.
Outcome decide(const juce::String& document, const juce::String& ourVersion)
{
    const auto latest = document.trim();
    if (latest.length() != 3 || !latest.containsOnly("0123456789"))
        return Outcome::serverError;
    return latest.compare(ourVersion) > 0 ? Outcome::updateAvailable : Outcome::upToDate;
}

namespace
{
struct Capped
{
    std::string text;
    size_t limit = 0;
};

// As libcurl's write callback, returning fewer bytes than given makes libcurl abort the transfer
// with a write error. With a limit of 1024 and 1000 bytes already held, a 100-byte chunk ends the
// download, and fetchSmallDocument returns empty.
size_t appendCapped(char* data, size_t size, size_t count, void* user)
{
    auto& body = *static_cast<Capped*>(user);
    const size_t n = size * count;
    if (body.text.size() + n > body.limit)
        return 0;  // too long for a version document: abort the transfer
    body.text.append(data, n);
    return n;
}
// libcurl and the TLS and authentication libraries under it, opened when the first check runs
// instead of with the plug-in: loading them costs tens of milliseconds and megabytes of every
// start, and most starts never check.
struct Curl
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
};

template <typename Function>
bool bindSymbol(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Null when the library or one of its functions is missing. Never closed: a check's thread may
// outlive the editor.
const Curl* openCurl()
{
    // The lambda runs once, on the first call, under thread-safe static initialisation. Its result
    // is kept even when null, so a failed load is never retried.
    static const Curl* const curl = []() -> const Curl* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        static Curl functions;
        if (!(bindSymbol(library, "curl_global_init", functions.globalInit) && bindSymbol(library, "curl_easy_init", functions.easyInit)
              && bindSymbol(library, "curl_easy_setopt", functions.easySetopt)
              && bindSymbol(library, "curl_easy_perform", functions.easyPerform)
              && bindSymbol(library, "curl_easy_getinfo", functions.easyGetinfo)
              && bindSymbol(library, "curl_easy_cleanup", functions.easyCleanup)))
            return nullptr;
        if (functions.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &functions;
    }();
    return curl;
}
} // namespace

juce::String fetchSmallDocument(const juce::String& address, int timeoutMs, size_t maxBytes)
{
    if (!address.startsWith("https://"))
        return {};
    const Curl* api = openCurl();
    if (api == nullptr)
        return {};

    CURL* curl = api->easyInit();
    if (curl == nullptr)
        return {};
    Capped body;
    body.limit = maxBytes;
    const auto url = address.toStdString();
    api->easySetopt(curl, CURLOPT_URL, url.c_str());
    // Only https may be used. With redirects off, a 3xx answer leaves a status other than 200 and
    // so yields empty text.
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    api->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals are turned off because this runs off the main thread, and libcurl would otherwise
    // use them for its timeouts.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    api->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = api->easyPerform(curl);
    long status = 0;
    api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api->easyCleanup(curl);
    if (result != CURLE_OK || status != 200)
        return {};
    return juce::String::fromUTF8(body.text.data(), static_cast<int>(body.text.size()));
}

juce::String configuredAddress()
{
    return HALVEXA_UPDATE_URL;
}
} // namespace update

// Shared between the checker and its background thread, which may outlive the checker.
struct UpdateChecker::Shared
{
    std::atomic<bool> running { false };
    bool alive = true;  // message thread only
};

// An empty fetcher falls back to fetchSmallDocument with its default 8-second timeout and
// 1024-byte cap.
UpdateChecker::UpdateChecker(halvexa::DialogRunner& dialogRunner, update::Fetcher fetch, juce::String documentAddress)
    : dialogs(dialogRunner),
      fetcher(fetch ? std::move(fetch) : update::Fetcher([](const juce::String& a) { return update::fetchSmallDocument(a); })),
      address(std::move(documentAddress)),
      shared(std::make_shared<Shared>())
{
}

UpdateChecker::~UpdateChecker()
{
    // A callback still queued sees this flag and skips showOutcome, so it never touches a
    // destroyed checker; Shared itself lives on in the thread's copy.
    shared->alive = false;
}

void UpdateChecker::checkForUpdates()
{
    // A build without an update address has nothing to ask; say so instead of reporting a server
    // that was never contacted.
    if (address.isEmpty())
    {
        dialogs.showMessage({ halvexa::DialogIcon::info, "Check Updates", "This build does not check for updates.", {} });
        return;
    }
    // exchange returns the previous value, so a second call while a check runs returns here. The
    // flag is cleared only in the message-thread callback.
    if (shared->running.exchange(true))
        return;
    // The thread takes its own copies of the fetcher and the address. self is a raw pointer, used
    // only after the alive check.
    std::thread([state = shared, fetch = fetcher, where = address, self = this] {
        const auto document = where.isEmpty() ? juce::String() : fetch(where);
        const auto outcome = update::decide(document, getVersionString());
        juce::MessageManager::callAsync([state, self, outcome] {
            state->running = false;
            if (state->alive)
                self->showOutcome(outcome);
        });
    }).detach();
}

void UpdateChecker::showOutcome(update::Outcome outcome)
{
    using halvexa::DialogIcon;
    switch (outcome)
    {
        case update::Outcome::serverError:
            dialogs.showMessage({ DialogIcon::question, "Server Error", "Unable to retrieve latest version information.", {} });
            break;
        case update::Outcome::upToDate:
            dialogs.showMessage({ DialogIcon::question, "No Update Available", "You already have the latest version of the app.", {} });
            break;
        case update::Outcome::updateAvailable:
            dialogs.showMessage({ DialogIcon::question, "Update Available",
                                  "A new version of the app is available. Would you like to download it?", { "OK", "Cancel" } },
                                [](int button) {
                                    const juce::String downloadPage = HALVEXA_DOWNLOAD_URL;
                                    // Button 0 is "OK". The download page opens only if it is an
                                    // https address on the build's allowed list.
                                    if (button == 0 && shell::isAllowedAddress(downloadPage))
                                        shellOpen(downloadPage);
                                });
            break;
    }
}
