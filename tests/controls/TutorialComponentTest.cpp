// The tutorial slide show, headless: slides in path order, clicks and timer steps, the end of a
// show, restarts, and the controller help's own slides installed when missing.

#include "controls/HalvexaTutorialComponent.h"
#include "controls/TutorialSlides.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// A one-colour slide whose width tells it apart.
void writeSlide(const juce::File& file, int width, juce::Colour colour = juce::Colours::red)
{
    // Slides are 10 pixels high and only the width varies, so currentWidth identifies which slide
    // is shown.
    juce::Image image(juce::Image::ARGB, width, 10, true);
    image.clear(image.getBounds(), colour);
    // The parent folder is created first, so slides can go into folders that don't exist yet.
    file.getParentDirectory().createDirectory();
    juce::MemoryOutputStream png;
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, png));
    ASSERT_TRUE(file.replaceWithData(png.getData(), png.getDataSize()));
}

void click(juce::Component& component)
{
    // Builds a left-button event at (5, 5) with click count 1 and calls mouseDown directly, so no
    // window or real mouse is needed.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at(5.0f, 5.0f);
    const juce::MouseEvent event(source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, juce::Time::getCurrentTime(), at,
                                 juce::Time::getCurrentTime(), 1, false);
    component.mouseDown(event);
}

int currentWidth(const HalvexaTutorialComponent& tutorial) { return tutorial.getCurrentSlide().getWidth(); }

struct Fixture
{
    // ScopedTestHome provides the data folder in which the Help folder is looked up. The component
    // is built with no owner.
    ScopedTestHome home;
    HalvexaTutorialComponent tutorial{nullptr};
    juce::File help = home.dataFolder().getChildFile("Help");
    // 890×400 gives the painting test a large area over which a small slide is stretched.
    Fixture() { tutorial.setBounds(0, 0, 890, 400); }
};
} // namespace

TEST(TutorialComponent, ThreeSlidesInPathOrderThenHidden)
{
    Fixture f;
    // Written out of order: the show follows the paths.
    writeSlide(f.help.getChildFile("Tour/b.png"), 2);
    writeSlide(f.help.getChildFile("Tour/c.png"), 3);
    writeSlide(f.help.getChildFile("Tour/a.png"), 1);
    // Only .png files directly inside the folder count. The text file and the slide in the
    // subfolder are ignored, leaving three.
    f.help.getChildFile("Tour/notes.txt").replaceWithText("not a slide");
    writeSlide(f.help.getChildFile("Tour/deeper/z.png"), 9);

    EXPECT_FALSE(f.tutorial.isVisible());
    f.tutorial.start("Tour");
    EXPECT_EQ(f.tutorial.getSlideCount(), 3);
    EXPECT_TRUE(f.tutorial.isVisible());
    EXPECT_TRUE(f.tutorial.isTimerRunning());
    EXPECT_EQ(currentWidth(f.tutorial), 1);
    click(f.tutorial);
    EXPECT_EQ(currentWidth(f.tutorial), 2);
    click(f.tutorial);
    EXPECT_EQ(currentWidth(f.tutorial), 3);
    // A click on the last slide ends the show: the component is hidden, the timer stops, there is
    // no current slide and the index is -1.
    click(f.tutorial);
    EXPECT_FALSE(f.tutorial.isVisible());
    EXPECT_FALSE(f.tutorial.isTimerRunning());
    EXPECT_FALSE(f.tutorial.getCurrentSlide().isValid());
    EXPECT_EQ(f.tutorial.getSlideIndex(), -1);

    // Clicks after the end do nothing; a new start begins with the first slide.
    click(f.tutorial);
    EXPECT_FALSE(f.tutorial.isVisible());
    f.tutorial.start("Tour");
    EXPECT_TRUE(f.tutorial.isVisible());
    EXPECT_EQ(currentWidth(f.tutorial), 1);
}

TEST(TutorialComponent, TimerStepsAdvanceLikeClicks)
{
    Fixture f;
    writeSlide(f.help.getChildFile("Tour/1.png"), 1);
    writeSlide(f.help.getChildFile("Tour/2.png"), 2);
    f.tutorial.start("Tour");
    // The show runs a timer at kAutoAdvanceMs, and each callback moves on like a click, ending the
    // show after the last slide.
    EXPECT_EQ(f.tutorial.getTimerInterval(), HalvexaTutorialComponent::kAutoAdvanceMs);
    f.tutorial.timerCallback();
    EXPECT_EQ(currentWidth(f.tutorial), 2);
    f.tutorial.timerCallback();
    EXPECT_FALSE(f.tutorial.isVisible());
    EXPECT_FALSE(f.tutorial.isTimerRunning());
}

TEST(TutorialComponent, MissingOrEmptyFolderHidesAtOnce)
{
    Fixture f;
    f.help.getChildFile("Empty").createDirectory();
    // A folder that doesn't exist and a folder with no slides both leave the component hidden,
    // with no timer and no slide.
    for (const char* folder : {"Missing", "Empty"})
    {
        f.tutorial.start(folder);
        EXPECT_FALSE(f.tutorial.isVisible()) << folder;
        EXPECT_FALSE(f.tutorial.isTimerRunning()) << folder;
        EXPECT_FALSE(f.tutorial.getCurrentSlide().isValid()) << folder;
    }
}

TEST(TutorialComponent, StartDuringAShowRestartsWithTheNewFolder)
{
    Fixture f;
    writeSlide(f.help.getChildFile("One/1.png"), 1);
    writeSlide(f.help.getChildFile("One/2.png"), 2);
    writeSlide(f.help.getChildFile("Two/1.png"), 7);
    writeSlide(f.help.getChildFile("Two/2.png"), 8);
    f.tutorial.start("One");
    click(f.tutorial);
    EXPECT_EQ(currentWidth(f.tutorial), 2);
    // A new start in the middle of a show drops the current one and begins at the first slide of
    // the new folder.
    f.tutorial.start("Two");
    EXPECT_TRUE(f.tutorial.isVisible());
    EXPECT_EQ(currentWidth(f.tutorial), 7);
    click(f.tutorial);
    EXPECT_EQ(currentWidth(f.tutorial), 8);
}

TEST(TutorialComponent, PaintsTheSlideOverTheWholeComponent)
{
    Fixture f;
    writeSlide(f.help.getChildFile("Tour/1.png"), 4, juce::Colours::blue);
    f.tutorial.start("Tour");
    const auto snapshot = f.tutorial.createComponentSnapshot(f.tutorial.getLocalBounds());
    // The 4×10 slide is stretched over the whole 890×400 component, so both the centre and a point
    // near the far corner show its colour.
    EXPECT_EQ(snapshot.getPixelAt(445, 200), juce::Colours::blue);
    EXPECT_EQ(snapshot.getPixelAt(880, 390), juce::Colours::blue);
    click(f.tutorial);
    f.tutorial.setVisible(true); // a snapshot of the hidden component: nothing is drawn
    const auto after = f.tutorial.createComponentSnapshot(f.tutorial.getLocalBounds());
    EXPECT_EQ(after.getPixelAt(445, 200).getAlpha(), 0);
}

TEST(TutorialComponent, ControllerHelpIsInstalledWhenMissingAndKeptWhenPresent)
{
    Fixture f;
    const auto cc = f.help.getChildFile("CC");
    // Starting "CC" when no such folder exists writes the controller slides there as PNG files,
    // each kSlideWidth × kSlideHeight, and shows them.
    f.tutorial.start("CC");
    const int count = halvexa::tutorial::controllerSlideCount();
    EXPECT_GE(count, 4); // introduction, two pages of controls, buttons
    EXPECT_EQ(cc.findChildFiles(juce::File::findFiles, false, "*.png").size(), count);
    EXPECT_EQ(f.tutorial.getSlideCount(), count);
    EXPECT_EQ(currentWidth(f.tutorial), halvexa::tutorial::kSlideWidth);
    EXPECT_EQ(f.tutorial.getCurrentSlide().getHeight(), halvexa::tutorial::kSlideHeight);
    // count − 1 clicks reach the last slide, which keeps the show visible until one more click.
    for (int i = 1; i < count; ++i)
        click(f.tutorial);
    EXPECT_TRUE(f.tutorial.isVisible());
    click(f.tutorial);
    EXPECT_FALSE(f.tutorial.isVisible());

    // A folder that holds slides of its own is left as it is.
    ASSERT_TRUE(cc.deleteRecursively());
    writeSlide(cc.getChildFile("mine.png"), 5);
    f.tutorial.start("CC");
    EXPECT_EQ(f.tutorial.getSlideCount(), 1);
    EXPECT_EQ(currentWidth(f.tutorial), 5);
}

TEST(TutorialComponent, ControllerSlidesHaveText)
{
    for (int i = 0; i < halvexa::tutorial::controllerSlideCount(); ++i)
    {
        const auto slide = halvexa::tutorial::renderControllerSlide(i);
        ASSERT_TRUE(slide.isValid());
        // Light text pixels on the dark slide.
        int bright = 0;
        // Samples every second pixel in each direction and counts those brighter than 0.6. More
        // than 500 such pixels means the slide carries a real amount of text.
        for (int y = 0; y < slide.getHeight(); y += 2)
            for (int x = 0; x < slide.getWidth(); x += 2)
                bright += slide.getPixelAt(x, y).getPerceivedBrightness() > 0.6f ? 1 : 0;
        EXPECT_GT(bright, 500) << "slide " << i;
    }
    // An index below 0 or past the last slide returns an invalid image.
    EXPECT_FALSE(halvexa::tutorial::renderControllerSlide(-1).isValid());
    EXPECT_FALSE(halvexa::tutorial::renderControllerSlide(halvexa::tutorial::controllerSlideCount()).isValid());
}
