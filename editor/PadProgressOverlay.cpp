/*
 * A component that sits over the editor showing a title and a progress bar, hidden until the
 * editor's timer passes a progress value and hidden again once it passes none.
 */
#include "editor/PadProgressOverlay.h"

PadProgressOverlay::PadProgressOverlay()
{
    setName(title);
    // Clicks pass through to the panel underneath.
    setInterceptsMouseClicks(false, false);
    setAlwaysOnTop(true);
    setVisible(false);
}

void PadProgressOverlay::showProgress(std::optional<double> progress)
{
    const bool show = progress.has_value();
    // Clamped, so 1.3 draws a full bar.
    const double value = show ? juce::jlimit(0.0, 1.0, *progress) : 0.0;
    if (show != isVisible())
    {
        if (show)
            toFront(false);  // over anything brought forward since
        setVisible(show);
    }
    // Repainted only when the bar moves by a pixel's worth or more.
    if (show && std::abs(value - shown) * getWidth() >= 1.0)
        repaint();
    shown = value;
}

void PadProgressOverlay::placeIn(juce::Rectangle<int> editorBounds)
{
    // A third of the editor's width, and a fifth of that in height but at least 40: a 900-wide
    // editor gives 300 × 60.
    const int width = editorBounds.getWidth() / 3;
    setBounds(editorBounds.withSizeKeepingCentre(width, juce::jmax(40, width / 5)));
}

void PadProgressOverlay::paint(juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    const float margin = area.getHeight() * 0.15f;
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.fillRoundedRectangle(area, margin * 0.5f);
    area.reduce(margin, margin);

    auto text = area.removeFromTop(area.getHeight() * 0.5f);
    g.setColour(juce::Colours::white);
    g.setFont(text.getHeight() * 0.8f);
    g.drawText(title, text, juce::Justification::centred, true);

    auto bar = area.reduced(0.0f, area.getHeight() * 0.2f);
    g.setColour(juce::Colours::white.withAlpha(0.3f));
    g.fillRect(bar);
    g.setColour(juce::Colours::white);
    // The bright part covers the shown fraction of the track.
    g.fillRect(bar.withWidth(bar.getWidth() * float(shown)));
}
