// The scalable-object mixin: the size step per scale, the skin folder with its step-20 fallback
// and the embedded set behind it, and scale changes.

#include "controls/HalvexaScalableObject.h"

#include <gtest/gtest.h>

namespace
{
// An owner whose skin folder is whatever the test assigns to skinPath.
class FakeOwner : public HalvexaWidgetOwner
{
public:
    juce::String skinPath;
    juce::String getSkinPath() const override { return skinPath; }
};

// Counts scaleChanged calls, to show when setScale notifies.
class CountingObject : public HalvexaScalableObject
{
public:
    using HalvexaScalableObject::HalvexaScalableObject;
    int changes = 0;
    void scaleChanged() override { ++changes; }
};

// A small image of one colour written as a PNG file, so its origin shows in its size.
void writePng(const juce::File& file, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::red);
    // The old file is deleted first, so the stream writes a fresh file rather than adding after
    // existing content.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

struct SkinFolder
{
    // The temporary file's path is used as a folder name. The destructor removes the folder and
    // everything written into it.
    juce::TemporaryFile temp;
    juce::File folder = temp.getFile();
    SkinFolder() { folder.createDirectory(); }
    ~SkinFolder() { folder.deleteRecursively(); }
};
} // namespace

TEST(ScalableObject, StepTableThroughImageSizes)
{
    struct Case
    {
        float scale;
        bool hiRes;
        int step;
    };
    // The step is scale × 10, doubled on a hiRes display, so 1.5 with hiRes gives 30.
    const Case cases[] = {{1.0f, false, 10}, {1.5f, false, 15}, {2.0f, false, 20},
                          {1.0f, true, 20},  {1.5f, true, 30},  {2.0f, true, 40}};
    HalvexaScalableObject object;
    for (const auto& c : cases)
    {
        EXPECT_EQ(HalvexaScalableObject::sizeStep(c.scale, c.hiRes), c.step);
        const auto knob = object.loadImage("knob", c.scale, c.hiRes);
        ASSERT_TRUE(knob.isValid()) << c.scale << " " << c.hiRes;
        // Embedded knob strips are 129 frames of 32 pixels at step 10, scaled by step / 10. Step
        // 15, for example, gives 6192 × 48.
        EXPECT_EQ(knob.getWidth(), 129 * 32 * c.step / 10);
        EXPECT_EQ(knob.getHeight(), 32 * c.step / 10);
        EXPECT_EQ(object.loadImage("led_red", c.scale, c.hiRes).getHeight(), 6 * c.step / 10);
    }
    // The step truncates: 1.49 asks for step 14, which no image has.
    EXPECT_EQ(HalvexaScalableObject::sizeStep(1.49f, false), 14);
    // No embedded knob exists at step 14, so loadImage returns an invalid image, just as it does
    // for an unknown name.
    EXPECT_FALSE(object.loadImage("knob", 1.49f, false).isValid());
    EXPECT_FALSE(object.loadImage("no_such_image", 1.0f, false).isValid());
}

TEST(ScalableObject, SkinWithOnlyTheStep20FileServesEveryScale)
{
    SkinFolder skin;
    // The 12×7 size tells the skin file apart from any embedded image.
    writePng(skin.folder.getChildFile("knob_20x.png"), 12, 7);
    FakeOwner owner;
    owner.skinPath = skin.folder.getFullPathName();
    HalvexaScalableObject object(&owner);
    for (float scale : {1.0f, 1.5f, 2.0f})
        for (bool hiRes : {false, true})
        {
            const auto knob = object.loadImage("knob", scale, hiRes);
            EXPECT_EQ(knob.getWidth(), 12) << scale;
            EXPECT_EQ(knob.getHeight(), 7) << scale;
            // Everything else still comes from the embedded set, at the asked step.
            const int step = HalvexaScalableObject::sizeStep(scale, hiRes);
            EXPECT_EQ(object.loadImage("led_blue", scale, hiRes).getWidth(), 6 * step / 10);
        }
    // hasHiResSkinImage turns true only once the skin has the step-40 file, which then serves
    // scale 2.0 on hiRes.
    EXPECT_FALSE(object.hasHiResSkinImage("knob"));
    writePng(skin.folder.getChildFile("knob_40x.png"), 20, 9);
    EXPECT_TRUE(object.hasHiResSkinImage("knob"));
    EXPECT_EQ(object.loadImage("knob", 2.0f, true).getWidth(), 20);
}

TEST(ScalableObject, StepFileOfTheSkinWinsOverItsStep20File)
{
    SkinFolder skin;
    writePng(skin.folder.getChildFile("knob_20x.png"), 12, 7);
    writePng(skin.folder.getChildFile("knob_15x.png"), 5, 3);
    FakeOwner owner;
    owner.skinPath = skin.folder.getFullPathName();
    HalvexaScalableObject object(&owner);
    // At step 15 the skin's own step-15 file is used. Step 10 has no file in the skin, so the
    // step-20 file serves it.
    EXPECT_EQ(object.loadImage("knob", 1.5f, false).getWidth(), 5);
    EXPECT_EQ(object.loadImage("knob", 1.0f, false).getWidth(), 12);
}

TEST(ScalableObject, UndecodableSkinFileFallsBackToTheEmbeddedImage)
{
    SkinFolder skin;
    // A file that is not a PNG is passed over, and the embedded 6-pixel-wide LED is loaded
    // instead.
    skin.folder.getChildFile("led_red_10x.png").replaceWithText("not a picture");
    FakeOwner owner;
    owner.skinPath = skin.folder.getFullPathName();
    HalvexaScalableObject object(&owner);
    const auto led = object.loadImage("led_red", 1.0f, false);
    ASSERT_TRUE(led.isValid());
    EXPECT_EQ(led.getWidth(), 6);
}

TEST(ScalableObject, NoSkinOrAMissingSkinFolderUsesTheEmbeddedSet)
{
    FakeOwner owner;
    HalvexaScalableObject withOwner(&owner);
    HalvexaScalableObject withoutOwner;
    // An empty path, a missing absolute path and a relative path all load the embedded knob, 129 ×
    // 32 = 4128 wide. All three also report hiRes images as available.
    for (const auto& path : {juce::String(), juce::String("/no/such/skin/folder"), juce::String("relative/skin")})
    {
        owner.skinPath = path;
        EXPECT_EQ(withOwner.loadImage("knob", 1.0f, false).getWidth(), 4128) << path;
        EXPECT_TRUE(withOwner.hasHiResSkinImage("knob")) << path;
    }
    // Without an owner, hasHiResSkinImage is true even for a name that no image has.
    EXPECT_TRUE(withoutOwner.hasHiResSkinImage("anything"));
}

TEST(ScalableObject, SetScaleNotifiesOnlyOnChange)
{
    CountingObject object;
    EXPECT_EQ(object.getScale(), 1.0f);
    EXPECT_FALSE(object.isHiRes());
    // Setting the current scale and display again does not call scaleChanged. A change of either
    // the scale or the hiRes flag calls it once.
    object.setScale(1.0f, false);
    EXPECT_EQ(object.changes, 0);
    object.setScale(1.5f, false);
    EXPECT_EQ(object.changes, 1);
    object.setScale(1.5f, false);
    EXPECT_EQ(object.changes, 1);
    object.setScale(1.5f, true);
    EXPECT_EQ(object.changes, 2);
    EXPECT_EQ(object.getScale(), 1.5f);
    EXPECT_TRUE(object.isHiRes());
}
