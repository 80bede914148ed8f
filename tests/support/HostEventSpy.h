#pragma once
// What a host hears from a processor: the begins, sets and ends of parameter gestures, in order,
// with the forms the tests compare them in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hosttest
{
struct HostEvent
{
    char kind; // 'b' begin, 's' set, 'e' end
    int index;
    float value; // the value set; 0 for a begin or an end
};

class HostEventSpy final : public juce::AudioProcessorListener
{
public:
    // Only indices `keep` accepts are recorded (a hosted plug-in's wrapper adds parameters of its own).
    explicit HostEventSpy(std::function<bool(int)> keep = {}) : keeps(std::move(keep)) {}

    std::vector<HostEvent> events;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        record('s', index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        record('b', index, 0.0f);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        record('e', index, 0.0f);
    }

    // "b188 s188 e188": kinds and indices, without values.
    std::string trace() const
    {
        std::string out;
        for (const auto& e : events)
            out += (out.empty() ? "" : " ") + std::string(1, e.kind) + std::to_string(e.index);
        return out;
    }

    // "begin 188", "set 188", "end 188"; with values "set 188 0.5" (the value as juce::String writes it).
    std::vector<std::string> words(bool withValues = false) const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
        {
            const auto index = std::to_string(e.index);
            if (e.kind == 'b')
                out.push_back("begin " + index);
            else if (e.kind == 'e')
                out.push_back("end " + index);
            else
                out.push_back("set " + index + (withValues ? " " + juce::String(e.value).toStdString() : ""));
        }
        return out;
    }

    int count(char kind) const
    {
        return int(std::count_if(events.begin(), events.end(), [kind](const HostEvent& e) { return e.kind == kind; }));
    }

    std::vector<int> indicesOf(char kind) const
    {
        std::vector<int> out;
        for (const auto& e : events)
            if (e.kind == kind)
                out.push_back(e.index);
        return out;
    }

    // The values set on one index, in order.
    std::vector<float> valuesAt(int index) const
    {
        std::vector<float> out;
        for (const auto& e : events)
            if (e.kind == 's' && e.index == index)
                out.push_back(e.value);
        return out;
    }

    // What breaks the rule that each index's begins and ends alternate, starting with a begin and
    // closing: "begun twice: i", "ended without a begin: i", "left open: i". Empty when they pair.
    std::vector<std::string> pairingFaults() const
    {
        std::vector<std::string> faults;
        std::map<int, int> open;
        for (const auto& e : events)
        {
            if (e.kind == 'b' && open[e.index]++ != 0)
                faults.push_back("begun twice: " + std::to_string(e.index));
            if (e.kind == 'e' && open[e.index]-- != 1)
                faults.push_back("ended without a begin: " + std::to_string(e.index));
        }
        for (const auto& [index, n] : open)
            if (n != 0)
                faults.push_back("left open: " + std::to_string(index));
        return faults;
    }

private:
    std::function<bool(int)> keeps;

    void record(char kind, int index, float value)
    {
        if (!keeps || keeps(index))
            events.push_back({ kind, index, value });
    }
};
} // namespace hosttest
