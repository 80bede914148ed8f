#pragma once
// One host parameter as the framework's parameter object, so that every plug-in format sees the
// 456 parameters. It stores nothing: value, name and text come from the processor's bank. A morph
// depth (-1..1) is seen by the host as 0..1 (hostValueFromStored); its text is the depth itself.

#include <juce_audio_processors/juce_audio_processors.h>

class CHalvexa;

class HostParameter final : public juce::AudioProcessorParameter
{
public:
    HostParameter(CHalvexa& synth, int hostIndex) : owner(synth), index(hostIndex) {}

    float getValue() const override;
    void setValue(float newValue) override;
    float getDefaultValue() const override;
    juce::String getName(int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText(float value, int maximumStringLength) const override;
    juce::String getCurrentValueAsText() const override;
    float getValueForText(const juce::String& text) const override;
    bool isAutomatable() const override;

private:
    CHalvexa& owner;
    const int index;
};
