// MIDI dispatch: notes, the controller map's controls, program change, pitch bend and the
// aftertouch sources. Everything here runs on the audio thread, without a lock; work that loads
// files is handed to the program thread in the order the events came, without a lock or an
// allocation (AudioThreadRequests.h), and the listeners hear of changes through flags
// (PendingNotices).

#include "processor/CHalvexa.h"

#include "processor/HostParameterTable.h"
#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
constexpr int kFirstPanelButton = 14;
constexpr int kLastPanelButton = 45;

// Controller 24 picks an arpeggiator pattern or, with the arpeggiator off, an LFO 2 destination.
// These bytes are host parameters too, written and read from other threads without the render lock.
void applyArpeggiatorChoice(CLayer& layer, int v)
{
    static constexpr int8_t patternFor[] = { 0, 2, 1, -1, -1, 3, 4, -1, -1 };
    static constexpr int8_t destinationFor[] = { -1, -1, -1, 1, 2, -1, -1, 0, 3 };
    if (v < 0 || v >= int(std::size(patternFor)))
        return;
    if (patternFor[v] >= 0)
    {
        storeRelaxed(layer.Lfo2_Arp_Hold, uint8_t(1));
        storeRelaxed(layer.Lfo2_Arp_Mode, uint8_t(patternFor[v]));
    }
    else
    {
        storeRelaxed(layer.Lfo2_Arp_Hold, uint8_t(0));
        storeRelaxed(layer.Lfo2_Destination, uint8_t(destinationFor[v]));
    }
}
} // namespace

int CHalvexa::dispatchEvent(const MidiEventSlot& event)
{
    const int d1 = event.data1();
    const int d2 = event.data2();
    switch (event.status() & 0xF0)
    {
        case 0x80:
            noteOff(d1);
            return -1;
        case 0x90:
            if (d2 == 0)
                noteOff(d1);
            else
                noteOn(d1, d2);
            return -1;
        case 0xB0:
            return handleControlChange(event.status() & 0x0F, d1, d2);
        case 0xC0:
            selectProgramFromMidi(d1);
            return -1;
        case 0xE0:
            // Only the most significant byte counts.
            storeParameter(kPitchBendParameter, float(d2) / 127.0f, false);
            return kPitchBendParameter;
        default:
            return -1;
    }
}

int CHalvexa::handleControlChange(int channel, int controller, int value)
{
    if (controller == 63)
        ccTargetLayer = value & 3;

    if (learnArmed != 0)
    {
        // The learned controller only takes its new control; the rest of the block goes on and
        // the map file is written on the message thread.
        assignLearnedController(controller);
        return -1;
    }

    int reported = -1;
    bool pressesButton = false;
    if (ccButtonMode != 0)
        for (int k = kFirstPanelButton; k <= kLastPanelButton && !pressesButton; ++k)
            if (midiMap.buttonController(k) == uint32_t(controller))
            {
                pressesButton = true;
                if (value != 0)
                    queuePadButton(k);
            }

    if (!pressesButton)
    {
        const int layer = (ccTargetLayer >= 0 && ccTargetLayer < kNumLayers) ? ccTargetLayer : (channel & 3);
        for (const auto& row : kControlRows)
            if (midiMap.controlController(row.id) == uint32_t(controller))
            {
                const int index = applyControlRow(row, layer, value);
                if (index >= 0)
                    reported = index;
            }
    }

    if (controller == 120)
    {
        silenceNow();
        notices->switchChanged(PendingNotices::soundOff);
    }
    else if (controller == 123)
        allNotesOff();
    else if (controller == 64)
        setSustainPedal(value >= 64);
    return reported;
}

int CHalvexa::applyControlRow(const ControlRow& row, int layer, int v)
{
    CProgram& program = renderedProgram();
    CLayer& target = program.layers[layer];
    const LayerField* field = row.field >= 0 ? &kLayerFields[row.field] : nullptr;
    uint8_t* byte = field ? fieldBytes(target, *field) : nullptr;
    const int report = reportedParameterIndex(row, layer);
    const bool nordLeadMap = notNordLeadMap == 0;
    // The fields written here are host parameters as well: the host's threads store and read them
    // without the render lock, so every access is a relaxed atomic one.
    const auto setByte = [byte](int b) { storeRelaxed(*byte, uint8_t(b)); };

    switch (row.action)
    {
        case ControlAction::PairValue:
            storeRelaxed(pairField(target, *field).value, float(v) / float(row.arg));
            return report;
        case ControlAction::ByteValue:
            setByte(v);
            return report;
        case ControlAction::ByteFlag:
            setByte(v != 0 ? 1 : 0);
            return report;
        case ControlAction::ByteLow2:
            setByte(v & 3);
            return report;
        case ControlAction::ByteBit:
        {
            const auto bit = uint8_t(1u << row.arg);
            const uint8_t old = loadRelaxed(*byte);
            setByte(v != 0 ? old | bit : old & ~bit);
            return report;
        }
        case ControlAction::ModWheel:
            storeRelaxed(bank->globals.modWheel, float(v) / 127.0f);
            return report;
        case ControlAction::MorphAssign:
            morphAssign = v != 0 ? 1 : 0;
            notices->switchChanged(PendingNotices::morphAssign);
            return -1;
        case ControlAction::UnisonSwitch:
            setByte(v >= (nordLeadMap ? 1 : 64) ? 4 : 0);
            return report;
        case ControlAction::OctaveShift:
            setByte(std::min(v, 4));
            notices->switchChanged(PendingNotices::octaveShift);
            return -1;
        case ControlAction::ArpeggiatorMode:
            applyArpeggiatorChoice(target, v);
            return report;
        case ControlAction::OscWaveform:
            if (nordLeadMap)
                setByte(v);
            else if (v != 0)
                setByte(v / row.arg);
            else
                return -1;
            return report;
        case ControlAction::BankSelect:
            // The program thread loads the bank and swaps it in under the program number chosen
            // last, whether the program change came before the select or after it.
            requestFromAudioThread({ AudioRequest::Kind::bankSelect, renderProgram, uint8_t(layer), uint8_t(v),
                                     supersedeCount.load(std::memory_order_acquire) });
            return -1;
        case ControlAction::LayerWave:
            requestFromAudioThread({ AudioRequest::Kind::layerWave, renderProgram, uint8_t(layer), uint8_t(v), 0 });
            return -1;
        case ControlAction::LayerWaveBank:
            requestFromAudioThread({ AudioRequest::Kind::layerWaveBank, renderProgram, uint8_t(layer), uint8_t(v), 0 });
            return -1;
        case ControlAction::ButtonMode:
            ccButtonMode = v != 0 ? 1 : 0;
            return -1;
        case ControlAction::LayerActive:
            storeRelaxed(program.layers[row.arg].Layer_Active, uint8_t(v));
            notices->switchChanged(PendingNotices::layerActivation);
            return -1;
        case ControlAction::PadMode:
            if ((loadRelaxed(target.padmode) != 0) == (v != 0))
                return -1;
            storeRelaxed(target.padmode, uint8_t(v));
            // The layer whose PAD mode changed gets its wave reloaded, also when it is not the edited one.
            requestFromAudioThread({ AudioRequest::Kind::layerWaveReload, renderProgram, uint8_t(layer), 0, 0 });
            notices->switchChanged(PendingNotices::padMode);
            return -1;
    }
    return -1;
}

void CHalvexa::applyAftertouchSource(const MidiEventSlot& event)
{
    const int kind = event.status() & 0xF0;
    const int source = loadRelaxed(renderedProgram().layers[0].Aftertouch_Source);
    if (source == 0)
    {
        if (kind == 0xD0)
            aftertouch = float(event.data1()) / 127.0f;
        return;
    }
    static constexpr int controllerFor[] = { 0, 2, 11, 4 };
    const int controller = source < 4 ? controllerFor[source] : 0;
    if (kind == 0xB0 && event.data1() == controller)
        aftertouch = float(event.data2()) / 127.0f;
}

void CHalvexa::setSustainPedal(bool down)
{
    notes.setSustainPedal(noteContext(), down);
}

void CHalvexa::allNotesOff()
{
    notes.allNotesOff();
}

void CHalvexa::allSoundOff()
{
    // The voices and effect lines are the audio thread's: it silences them as its next block begins.
    soundOffRequested.store(true, std::memory_order_release);
    sendChangeMessage();
}

void CHalvexa::silenceNow()
{
    notes.allSoundOff();
    for (int layer = 0; layer < kNumLayers; ++layer)
        layers.clearEffectTails(layer);
}

void CHalvexa::queuePadButton(int button)
{
    if (editorsOpen.load(std::memory_order_acquire) <= 0)
        return;
    padQueue.push(button);
}

void CHalvexa::selectProgramFromMidi(int program)
{
    // The number counts at once, in the bank that plays; a bank select still loading keeps it.
    renderProgram = uint8_t(program);
    currentProgram = uint8_t(program);
    programTheHostChose = kNoHostChoice;
    requestFromAudioThread({ AudioRequest::Kind::programChanged, uint8_t(program), 0, 0, 0 });
}

void CHalvexa::requestFromAudioThread(const AudioRequest& request)
{
    if (!audioRequests.ring.push(request))
        audioRequests.lost.store(true, std::memory_order_release);
    programQueue->requestFromAudioThread();
    eventStartedLoad = true;
}

namespace
{
// True when a bank select follows the one at `index` with no wave choice between them: the bank it
// would load is never played, as a program change only names a number in whichever bank is in.
bool isReplacedByALaterBankSelect(const std::vector<AudioRequest>& batch, size_t index)
{
    for (size_t next = index + 1; next < batch.size(); ++next)
    {
        if (batch[next].kind == AudioRequest::Kind::bankSelect)
            return true;
        if (batch[next].kind != AudioRequest::Kind::programChanged)
            return false;
    }
    return false;
}
} // namespace

void CHalvexa::serveAudioRequests()
{
    saveLearnedMidiMap();
    bool programReplaced = false;
    bool namesChanged = false;
    std::vector<AudioRequest> batch;
    for (AudioRequest request {}; audioRequests.ring.pop(request);)
        batch.push_back(request);
    for (size_t i = 0; i < batch.size(); ++i)
    {
        const auto& request = batch[i];
        switch (request.kind)
        {
            case AudioRequest::Kind::programChanged:
                // A later change in the stream has its own request.
                if (request.program == currentProgram.load())
                    requestProgramWaves();
                programReplaced = true;
                break;
            case AudioRequest::Kind::bankSelect:
                // A later bank select of the batch replaces this bank before anything chooses from it.
                if (!isReplacedByALaterBankSelect(batch, i))
                    programReplaced = loadBankForMidi(request.value, request.supersedeCount) || programReplaced;
                break;
            case AudioRequest::Kind::layerWave:
                chooseLayerWaveFor(request.program, request.layer, request.value);
                namesChanged = true;
                break;
            case AudioRequest::Kind::layerWaveBank:
                chooseLayerWaveBankFor(request.program, request.layer, request.value);
                namesChanged = true;
                break;
            case AudioRequest::Kind::layerWaveReload:
                if (request.program == currentProgram.load())
                    loadLayerWave(request.layer, false);
                break;
        }
    }
    // Requests were dropped: whatever they were, the program that plays gets its waves.
    if (audioRequests.lost.exchange(false, std::memory_order_acq_rel))
    {
        requestProgramWaves();
        programReplaced = true;
    }
    if (programReplaced)
        reportProgramFromBackground();
    else if (namesChanged)
        sendChangeMessage();  // the editor shows the new names
}

void CHalvexa::performMessageThreadRequests()
{
    auto& pending = messageThreadRequests.pending;
    // Served once more since the last program number was told: the one told before it is no
    // longer on its way back.
    if (pending.earlierProgramAnswered.exchange(false))
        programToldBefore = kNoHostChoice;
    // The wrappers compare the host's program number with the current program and tell the host
    // when they differ; nothing is sent when they agree.
    if (pending.hostProgram.exchange(false) && !holdBackHostProgramSync())
        tellHost(juce::AudioProcessorListener::ChangeDetails().withProgramChanged(true), true);
    if (pending.hostValues.exchange(false))
        sendChangedHostValues();
}
