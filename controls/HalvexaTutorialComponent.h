#pragma once
// A slide show over the whole editor: the PNG files of a sub-folder of "Help" in the user data
// folder, one at a time in path order; a click (or 20 untouched minutes) shows the next, and the
// component hides after the last.

#include "controls/HalvexaScalableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HalvexaTutorialComponent : public juce::Component, public HalvexaScalableObject, public juce::Timer
{
public:
    explicit HalvexaTutorialComponent(HalvexaWidgetOwner* widgetOwner);
    ~HalvexaTutorialComponent() override;

    // Ends a running show, loads the slides of Help/folderName and shows the first. The controller
    // help ("CC") is installed first when its folder holds no slide.
    void start(const juce::String& folderName);
    void loadSlides(const juce::String& folderName);
    void showNextSlide();
    void resetSlideIndex() { slideIndex = -1; }

    int getSlideCount() const { return slides.size(); }
    int getSlideIndex() const { return slideIndex; }
    juce::Image getCurrentSlide() const;

    // The folder of a show: Help/folderName in the user data folder.
    static juce::File slideFolder(const juce::String& folderName);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int kAutoAdvanceMs = 1200000;

private:
    void endShow();

    juce::Array<juce::Image> slides;
    int slideIndex = -1;
    juce::Image currentSlide;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexaTutorialComponent)
};
