// Host parameters, automation gestures, MIDI out and the processor's listeners.

#include "processor/CHalvexa.h"

#include "processor/HostParameter.h"
#include "processor/HostParameterTable.h"
#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

void CHalvexa::addHostParameters()
{
    hostKnownValues = std::make_unique<std::atomic<float>[]>(size_t(kNumHostParameters));
    handlerKnownValues = std::make_unique<std::atomic<float>[]>(size_t(kNumHostParameters));
    hostEchoGuard = std::make_unique<HostEchoGuard>(kNumHostParameters);
    notices = std::make_unique<PendingNotices>(kNumHostParameters);
    for (int index = 0; index < kNumHostParameters; ++index)
        addParameter(new HostParameter(*this, index));
    hostParameterKey(0);  // builds the key strings here rather than on the first host change
}

void CHalvexa::resetHostShadow()
{
    for (int index = 0; index < kNumHostParameters; ++index)
    {
        const auto& p = kHostParameters[size_t(index)];
        if (p.discrete)
            storeRelaxed(hostShadow[p.layer][p.item], p.defaultValue);
    }
}

int CHalvexa::getNumParameters()
{
    return kNumHostParameters;
}

const juce::String CHalvexa::getParameterName(int index)
{
    return hostParameterName(index);
}

float CHalvexa::getParameter(int index)
{
    return hostParameterValue(index);
}

float CHalvexa::hostParameterValue(int index) const
{
    if (!isHostParameterIndex(index))
        return 0.0f;
    const auto& p = kHostParameters[size_t(index)];
    const auto& layer = bank->programs[currentProgram].layers[p.layer];
    const auto* field = reinterpret_cast<const uint8_t*>(&layer) + p.offset;
    // Any thread may read while another stores (the renderer reads the same fields): relaxed atomic loads.
    switch (p.slot)
    {
        case HostSlot::PairValue: return loadRelaxed(reinterpret_cast<const MorphPair*>(field)->value);
        case HostSlot::PairDepth: return loadRelaxed(reinterpret_cast<const MorphPair*>(field)->depth);
        case HostSlot::Byte: return float(loadRelaxed(*field)) / p.byteScale;
        case HostSlot::PitchBend:
            if (p.layer == 0)
                return loadRelaxed(bank->globals.pitchBend);
            break;
        case HostSlot::ModWheel:
            if (p.layer == 0)
                return loadRelaxed(bank->globals.modWheel);
            break;
        case HostSlot::Shadow: break;
    }
    return loadRelaxed(hostShadow[p.layer][p.item]);
}

const juce::String CHalvexa::getParameterText(int index)
{
    return juce::String(getParameter(index));
}

void CHalvexa::setParameter(int index, float value)
{
    storeParameter(index, value, true);
}

void CHalvexa::storeParameter(int index, float value, bool setsLearnTarget)
{
    if (!isHostParameterIndex(index))
        return;
    const auto& p = kHostParameters[size_t(index)];
    auto& layer = getCurrentProgramRecord().layers[p.layer];
    auto* field = reinterpret_cast<uint8_t*>(&layer) + p.offset;
    // Stored in place without the render lock (a host may call from its audio thread, which must
    // never wait); the voices read these fields while they render: relaxed atomic stores.
    switch (p.slot)
    {
        case HostSlot::PairValue: storeRelaxed(reinterpret_cast<MorphPair*>(field)->value, value); break;
        case HostSlot::PairDepth: storeRelaxed(reinterpret_cast<MorphPair*>(field)->depth, value); break;
        case HostSlot::Byte: storeRelaxed(*field, hostValueToByte(value, p.byteScale)); break;
        case HostSlot::PitchBend:
            storeRelaxed(p.layer == 0 ? bank->globals.pitchBend : hostShadow[p.layer][p.item], value);
            break;
        case HostSlot::ModWheel:
            storeRelaxed(p.layer == 0 ? bank->globals.modWheel : hostShadow[p.layer][p.item], value);
            break;
        case HostSlot::Shadow: storeRelaxed(hostShadow[p.layer][p.item], value); break;
    }

    // The control that a following MIDI learn binds; a parameter without a control has none.
    if (setsLearnTarget)
        learnTarget = p.key[0] != 0 ? midiMap.getDefaultController(hostParameterKey(index)) : -1;

    if (midiOut != 0 && p.midiOut >= 0)
    {
        // Saturated before the conversion; the low seven bits are the data byte.
        const float scaled = value * 127.0f;
        const int data = std::isfinite(scaled) ? int(std::clamp(scaled, -65536.0f, 65536.0f)) & 0x7F : 0;
        // Possibly on the audio thread: queued without a lock or an allocation, sent by the next block.
        midiOutQueue.push(uint8_t(p.midiOut), uint8_t(data));
    }

    notifyParameterChanged(index, value);
}

void CHalvexa::beginParameterGesture(int layer, int item, bool discrete)
{
    if (auto* parameter = getParameters()[hostParameterIndex(layer, item, discrete)])
        parameter->beginChangeGesture();
}

void CHalvexa::endParameterGesture(int layer, int item, bool discrete)
{
    const int index = hostParameterIndex(layer, item, discrete);
    if (auto* parameter = getParameters()[index])
    {
        parameter->setValueNotifyingHost(hostValueOf(index, getParameter(index)));
        parameter->endChangeGesture();
    }
}

void CHalvexa::hostValueHeard(int index, float value)
{
    if (isHostParameterIndex(index))
    {
        hostKnownValues[size_t(index)].store(value, std::memory_order_relaxed);
        handlerKnownValues[size_t(index)].store(value, std::memory_order_relaxed);
    }
}

bool CHalvexa::hostValueIsStaleEcho(int index, float value)
{
    if (!isHostParameterIndex(index))
        return false;
    auto* parameter = getParameters()[index];
    if (parameter == nullptr || !hostEchoGuard->isStaleEcho(index, value, parameter->getValue()))
        return false;
    // The host's controller now holds the echo; the next report puts the current value back.
    hostKnownValues[size_t(index)].store(value, std::memory_order_relaxed);
    handlerKnownValues[size_t(index)].store(value, std::memory_order_relaxed);
    messageThreadRequests.pending.hostValues = true;
    messageThreadRequests.triggerAsyncUpdate();
    return true;
}

void CHalvexa::rememberHostValues()
{
    const auto& params = getParameters();
    for (int index = 0; index < kNumHostParameters && index < params.size(); ++index)
        hostValueHeard(index, params[index]->getValue());
}

void CHalvexa::reportProgramToHost()
{
    sendChangedHostValues();
    // The host shows the program it chose itself. Its wrapper may record the number only after the
    // call has returned, so a comparison now could find a difference that is not there.
    if (currentProgram == programTheHostChose.load())
        return;
    // Otherwise the wrappers compare the host's program number with the current program and tell
    // the host when they differ; nothing is sent when they agree.
    if (!holdBackHostProgramSync())
        tellHost(juce::AudioProcessorListener::ChangeDetails().withProgramChanged(true));
}

namespace
{
// The processor and the host parameter this thread is telling the host about. A wrapper or a host
// may hand the reported value straight back through the parameter (JUCE's VST3 controller does, to
// keep its own copy), and by then the value may already have moved on.
thread_local const CHalvexa* reportingProcessor = nullptr;
thread_local int reportingIndex = -1;

struct ReportingScope
{
    ReportingScope(const CHalvexa* processor, int index)
    {
        reportingProcessor = processor;
        reportingIndex = index;
    }
    ~ReportingScope()
    {
        reportingProcessor = nullptr;
        reportingIndex = -1;
    }
    ReportingScope(const ReportingScope&) = delete;
    ReportingScope& operator=(const ReportingScope&) = delete;
};

// Never equal to a value, so the next report sends it again.
const float kUnheard = std::numeric_limits<float>::quiet_NaN();
} // namespace

bool CHalvexa::isEchoOfOwnReport(int index) const
{
    return reportingProcessor == this && reportingIndex == index;
}

bool CHalvexa::reportHostValue(int index, float value, bool throughHandler)
{
    auto* parameter = getParameters()[index];
    bool told = true;
    {
        const ReportingScope scope(this, index);
        hostEchoGuard->reported(index, value);
        // Through the handler the host has the value at once. The listeners are left out then:
        // off the message thread JUCE's wrapper would hold the value until its next process call
        // and hand it to the host's controller only then, when the host may have written a newer
        // one, which it would overwrite.
        if (throughHandler)
            told = hostEdits.performEdit(index, value);
        else
            parameter->sendValueChangedMessageToListeners(value);
    }
    // A value that moved while it was being reported (a host writing from another thread) may
    // reach the host after the newer one: it is sent again.
    return told && parameter->getValue() == value;
}

void CHalvexa::sendChangedHostValues()
{
    // A parameter listener is what every wrapper hears. JUCE's VST3 controller, for one, takes a
    // value reported on the message thread into its own copy and tells the host, which is what a
    // host reads back; from other threads it would hold the value for a later process call and
    // hand it over then, after whatever the host has chosen meanwhile. So values are reported on
    // the message thread alone, as they are when it gets there: a report never carries the values
    // of a program that has been replaced since. Only changed values are sent.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            messageThreadRequests.pending.hostValues = true;
            messageThreadRequests.triggerAsyncUpdate();
        }
        return;
    }
    bool again = false;
    const auto& params = getParameters();
    for (int index = 0; index < kNumHostParameters && index < params.size(); ++index)
    {
        // From the read to the host's receipt, no replacement of the program comes in between.
        const ScopedHostReportLock reporting(hostReportLock);
        const float value = params[index]->getValue();
        auto& known = hostKnownValues[size_t(index)];
        if (known.exchange(value, std::memory_order_relaxed) == value)
            continue;
        if (reportHostValue(index, value, false))
            handlerKnownValues[size_t(index)].store(value, std::memory_order_relaxed);  // it has arrived
        else
        {
            known.store(kUnheard, std::memory_order_relaxed);
            again = true;
        }
    }
    if (again)
    {
        messageThreadRequests.pending.hostValues = true;
        messageThreadRequests.triggerAsyncUpdate();
    }
}

void CHalvexa::sendChangedHostValuesToHandler()
{
    // The host's handler hears each value on this thread and takes it into its own view before
    // this returns. The values the host holds by this way are kept apart from what the message
    // thread has set out to report: they take in that thread's reports only once they have
    // arrived, so a report on its way never lets a value be skipped here. A value the host
    // refuses, or that moved meanwhile, is left to the message thread as well.
    bool again = false;
    const auto& params = getParameters();
    for (int index = 0; index < kNumHostParameters && index < params.size(); ++index)
    {
        const ScopedHostReportLock reporting(hostReportLock);
        const float value = params[index]->getValue();
        auto& told = handlerKnownValues[size_t(index)];
        if (told.exchange(value, std::memory_order_relaxed) == value)
            continue;
        if (reportHostValue(index, value, true))
            hostKnownValues[size_t(index)].store(value, std::memory_order_relaxed);  // nothing left to report
        else
        {
            told.store(kUnheard, std::memory_order_relaxed);
            hostKnownValues[size_t(index)].store(kUnheard, std::memory_order_relaxed);
            again = true;
        }
    }
    if (again)
    {
        messageThreadRequests.pending.hostValues = true;
        messageThreadRequests.triggerAsyncUpdate();
    }
}

void CHalvexa::addListener(juce::AudioProcessorListener* listener)
{
    juce::AudioProcessor::addListener(listener);
    hostEdits.listenerAdded(listener);
}

void CHalvexa::removeListener(juce::AudioProcessorListener* listener)
{
    // Forgotten first: the wrapper lets go of the host's handler once this has returned.
    hostEdits.listenerRemoved(listener);
    juce::AudioProcessor::removeListener(listener);
}

void CHalvexa::addListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void CHalvexa::removeListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.removeAllInstancesOf(listener);
}

void CHalvexa::notifyParameterChanged(int index, float)
{
    notices->parameterChanged(index);
}

void CHalvexa::deliverPendingNotifications()
{
    const juce::ScopedLock lock(listenerLock);
    notices->takeParameters([this](int index) {
        const float value = hostParameterValue(index);
        for (auto* listener : listeners)
            listener->parameterChanged(index, value);
    });
    const uint32_t switches = notices->takeSwitches();
    static constexpr std::pair<PendingNotices::Switch, void (Listener::*)()> kSwitches[] = {
        { PendingNotices::morphAssign, &Listener::morphAssignChanged },
        { PendingNotices::padMode, &Listener::padModeChanged },
        { PendingNotices::octaveShift, &Listener::octaveShiftChanged },
        { PendingNotices::layerActivation, &Listener::layerActivationChanged },
    };
    for (const auto& [bit, notification] : kSwitches)
        if ((switches & bit) != 0)
            for (auto* listener : listeners)
                (listener->*notification)();
    if ((switches & PendingNotices::soundOff) != 0)
        sendChangeMessage();
}

void CHalvexa::notifyListeners(void (Listener::*notification)())
{
    const juce::ScopedLock lock(listenerLock);
    for (auto* listener : listeners)
        (listener->*notification)();
}
