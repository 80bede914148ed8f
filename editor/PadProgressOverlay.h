#pragma once
// While a PAD set renders, the editor shows "Generating PAD Waveforms" with a progress bar over its
// panel; no window of its own. The editor's timer feeds it; it takes no mouse clicks, so the
// synthesizer stays playable and editable while the set renders.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class PadProgressOverlay final : public juce::Component
{
public:
    PadProgressOverlay();

    // The progress 0..1 of the renders running, or empty when none runs (the overlay hides).
    void showProgress(std::optional<double> progress);
    double getProgress() const { return shown; }

    // Centred in the editor's bounds.
    void placeIn(juce::Rectangle<int> editorBounds);

    void paint(juce::Graphics& g) override;

    static constexpr const char* title = "Generating PAD Waveforms";

private:
    double shown = 0.0;
};
