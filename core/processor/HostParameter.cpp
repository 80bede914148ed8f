#include "core/processor/HostParameter.h"

#include "core/processor/CHalvexa.h"
#include "core/processor/HostParameterTable.h"

float HostParameter::getValue() const
{
    // Raw MIDI controller values can leave a byte above 10; the host only takes 0..1.
    return juce::jlimit(0.0f, 1.0f, owner.getParameter(index));
}

void HostParameter::setValue(float newValue)
{
    owner.setParameter(index, newValue);
}

float HostParameter::getDefaultValue() const
{
    return kHostParameters[size_t(index)].defaultValue;
}

bool HostParameter::isAutomatable() const
{
    return kHostParameters[size_t(index)].automatable;
}

juce::String HostParameter::getName(int maximumStringLength) const
{
    return hostParameterName(index).substring(0, maximumStringLength);
}

juce::String HostParameter::getText(float value, int maximumStringLength) const
{
    // The text of the value this parameter would hold after storing it.
    const auto& p = kHostParameters[size_t(index)];
    if (p.slot == HostSlot::Byte)
        value = float(hostValueToByte(value, p.byteScale)) / p.byteScale;
    return juce::String(value).substring(0, maximumStringLength);
}

juce::String HostParameter::getCurrentValueAsText() const
{
    return owner.getParameterText(index);
}
