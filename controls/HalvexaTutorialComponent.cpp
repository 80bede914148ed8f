/*
 * Runs a slide show. start loads the sorted PNG files of a Help sub-folder, shows the component
 * and starts the auto-advance timer. Each click or timer tick calls showNextSlide, which steps
 * slideIndex through the slides, and endShow hides the component and stops the timer after the
 * last one. The slide list and the current slide are changed under the lock that paint and
 * getCurrentSlide take.
 */
#include "controls/HalvexaTutorialComponent.h"

#include "controls/TutorialSlides.h"
#include "processor/DataFolder.h"
#include "core/util/ChildFile.h"
#include "core/util/FolderListing.h"

HalvexaTutorialComponent::HalvexaTutorialComponent(HalvexaWidgetOwner* widgetOwner)
    : HalvexaScalableObject(widgetOwner)
{
    setOpaque(false);
    setWantsKeyboardFocus(true);
    setAlwaysOnTop(true);
    setVisible(false);
}

HalvexaTutorialComponent::~HalvexaTutorialComponent()
{
    // The timer is stopped first so that no tick runs while the members are being torn down.
    stopTimer();
    const juce::ScopedLock scoped(lock);
    slides.clear();
    currentSlide = {};
}

juce::File HalvexaTutorialComponent::slideFolder(const juce::String& folderName)
{
    return plainChildFile(getUserDataFolder().getChildFile("Help"), folderName);
}

void HalvexaTutorialComponent::start(const juce::String& folderName)
{
    // Stopping a timer on the message thread takes effect at once, so a running show ends here.
    if (isTimerRunning())
        endShow();
    if (folderName == "CC")
        halvexa::tutorial::installControllerSlides(slideFolder(folderName));
    loadSlides(folderName);
    setVisible(true);
    // The timer runs before the first slide is shown, so an empty show that hides at once leaves
    // no timer behind.
    startTimer(kAutoAdvanceMs);
    showNextSlide();
}

void HalvexaTutorialComponent::loadSlides(const juce::String& folderName)
{
    {
        const juce::ScopedLock scoped(lock);
        // Cleared before the disk is read, so paint shows nothing of an earlier show while the new
        // one loads.
        slides.clear();
        currentSlide = {};
    }
    auto files = listFolder(slideFolder(folderName), FolderEntries::files, "*.png");
    // Sorted by full path, so "01.png" comes before "02.png".
    files.sort();
    juce::Array<juce::Image> loaded;
    for (const auto& file : files)
        loaded.add(juce::ImageCache::getFromFile(file));
    const juce::ScopedLock scoped(lock);
    slides.swapWith(loaded);
}

void HalvexaTutorialComponent::showNextSlide()
{
    // -1 marks that no slide has been shown yet, so the first call starts at slide 0.
    if (slideIndex == -1)
        slideIndex = 0;
    // Example: with 3 slides, calls show slides 0, 1 and 2, and the fourth call finds index 3
    // equal to the size and ends the show. With no slides the first call ends it at once.
    if (slideIndex != slides.size())
    {
        const juce::ScopedLock scoped(lock);
        currentSlide = juce::isPositiveAndBelow(slideIndex, slides.size()) ? slides[slideIndex] : juce::Image();
        ++slideIndex;
    }
    else
    {
        endShow();
    }
    repaint();
}

void HalvexaTutorialComponent::endShow()
{
    setVisible(false);
    slideIndex = -1;
    stopTimer();
    const juce::ScopedLock scoped(lock);
    currentSlide = {};
}

juce::Image HalvexaTutorialComponent::getCurrentSlide() const
{
    const juce::ScopedLock scoped(lock);
    return currentSlide;
}

void HalvexaTutorialComponent::mouseDown(const juce::MouseEvent&)
{
    // Clicks advance only while a show runs, since endShow stops the timer.
    if (isTimerRunning())
        showNextSlide();
}

void HalvexaTutorialComponent::paint(juce::Graphics& g)
{
    const juce::ScopedLock scoped(lock);
    if (currentSlide.isValid())
        g.drawImage(currentSlide, getLocalBounds().toFloat());
}

void HalvexaTutorialComponent::timerCallback() { showNextSlide(); }
