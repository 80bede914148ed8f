#pragma once
// The check for a newer version: a small text document on the maker's server holds the latest
// compact version as three digits. The download runs on a background thread with a timeout and a
// size cap; the answer is shown on the message thread.

#include "processor/DialogRunner.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace update
{
enum class Outcome
{
    serverError,
    updateAvailable,
    upToDate
};

// What a document says against our compact version.
Outcome decide(const juce::String& document, const juce::String& ourVersion);

// Fetches a small document; empty on any failure. Runs on a background thread.
using Fetcher = std::function<juce::String(const juce::String& address)>;

// https only, no redirects, the peer's certificate verified, at most maxBytes, and the whole
// exchange bounded by timeoutMs.
juce::String fetchSmallDocument(const juce::String& address, int timeoutMs = 8000, size_t maxBytes = 1024);

// The address the build configured for the update document; empty disables the check.
juce::String configuredAddress();
} // namespace update

class UpdateChecker
{
public:
    UpdateChecker(halvexa::DialogRunner& dialogs, update::Fetcher fetcher = {},
                  juce::String address = update::configuredAddress());
    ~UpdateChecker();

    // Starts the check; the outcome appears later as a message box. A check already running is
    // not started twice.
    void checkForUpdates();

    // Message thread: shows what an outcome means to the user.
    void showOutcome(update::Outcome outcome);

private:
    struct Shared;
    halvexa::DialogRunner& dialogs;
    update::Fetcher fetcher;
    juce::String address;
    std::shared_ptr<Shared> shared;
};
