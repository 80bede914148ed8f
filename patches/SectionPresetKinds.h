#pragma once
// The eleven kinds of section preset, numbered as the editor's section menus ask for them.

#include "patches/AbstractPreset.h"

#include <memory>

constexpr int kNumPresetKinds = 11;

class LFO1 : public AbstractPreset
{
public:
    LFO1();
    juce::String getName() const override { return "LFO1"; }
};

class LFO2 : public AbstractPreset
{
public:
    LFO2();
    juce::String getName() const override { return "LFO2"; }
};

class MOD : public AbstractPreset
{
public:
    MOD();
    juce::String getName() const override { return "MOD"; }
};

class OSC : public AbstractPreset
{
public:
    OSC();
    juce::String getName() const override { return "OSC"; }
};

class PAN : public AbstractPreset
{
public:
    PAN();
    juce::String getName() const override { return "PAN"; }
};

class AMP : public AbstractPreset
{
public:
    AMP();
    juce::String getName() const override { return "AMP"; }
};

class FILTER : public AbstractPreset
{
public:
    FILTER();
    juce::String getName() const override { return "FILTER"; }
};

class DELAY : public AbstractPreset
{
public:
    DELAY();
    juce::String getName() const override { return "DELAY"; }
};

class GATE : public AbstractPreset
{
public:
    GATE();
    juce::String getName() const override { return "GATE"; }
};

class MOD_GATE : public AbstractPreset
{
public:
    MOD_GATE();
    juce::String getName() const override { return "MOD_GATE"; }
};

// The wave oscillator with its wave-bank and wave names. Its paste also reloads the waves of the
// current program. The names are only ever looked up in the installed lists, never made into paths.
class WAVE_GATE : public AbstractPreset
{
public:
    WAVE_GATE();
    juce::String getName() const override { return "WAVE_GATE"; }
    juce::String getGroupName() const override { return "MOD_GATE"; }
    void pasteToLayer(PresetTarget& target, int layer) const override;
};

// A new preset of kind 0..10 with an empty name; null for any other number.
std::unique_ptr<AbstractPreset> createSectionPreset(int kind);
