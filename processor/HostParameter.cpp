#include "processor/HostParameter.h"

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"

// Depths reach the host mapped onto 0..1 (see hostValueFromStored); everything else as stored.
float HostParameter::getValue() const
{
    // Raw MIDI controller values can leave a byte above 10; the host only takes 0..1.
    return juce::jlimit(0.0f, 1.0f, hostValueOf(index, owner.getParameter(index)));
}

void HostParameter::setValue(float newValue)
{
    if (owner.isEchoOfOwnReport(index))
    {
        // The report's own echo: neither a write nor, once the value has moved on, the current one.
        owner.ownReportHandedBack(index);
        return;
    }
    if (owner.hostValueIsStaleEcho(index, newValue))
        return;
    owner.hostValueHeard(index, newValue);
    owner.setParameter(index, storedValueFromHost(kHostParameters[size_t(index)].slot, newValue));
}

float HostParameter::getDefaultValue() const
{
    return hostValueOf(index, kHostParameters[size_t(index)].defaultValue);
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
    value = storedValueFromHost(p.slot, value);  // a depth reads as the depth
    return juce::String(value).substring(0, maximumStringLength);
}

float HostParameter::getValueForText(const juce::String& text) const
{
    return hostValueOf(index, text.getFloatValue());
}

juce::String HostParameter::getCurrentValueAsText() const
{
    return owner.getParameterText(index);
}
