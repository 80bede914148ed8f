#pragma once
// An editor on a real processor in a fresh HOME, with a skin folder whose background pictures
// carry their size step in their colour, so a test can tell which picture was drawn.

#include "editor/CHalvexaEditor.h"
#include "processor/ProcessWide.h"
#include "support/TestHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>

namespace editortest
{
// The colour of the background picture of a size step.
inline juce::Colour stepColour(int step) { return juce::Colour::fromRGB(juce::uint8(step), 90, 30); }

inline void writePng(const juce::File& file, int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

// "gui" at the given steps (890 × 400 at step 10) in a new skin folder of the data folder.
inline juce::File makeSkin(const ScopedTestHome& home, const juce::String& name, std::initializer_list<int> steps)
{
    auto folder = home.dataFolder().getChildFile("Skins").getChildFile(name);
    folder.createDirectory();
    for (int step : steps)
        writePng(folder.getChildFile("gui_" + juce::String(step) + "x.png"), 89 * step, 40 * step, stepColour(step));
    return folder;
}

// "Skin.xml" naming a skin folder, as the skin menu leaves it.
inline void selectSkin(const ScopedTestHome& home, const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Halvexa Pro";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    auto file = home.dataFolder().getChildFile("Config").getChildFile("Skin.xml");
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile properties(file, options);
    properties.setValue("skin", folder.getFullPathName());
    properties.saveIfNeeded();
}

struct Rig
{
    ScopedTestHome home;
    std::unique_ptr<CHalvexa> synth;
    std::unique_ptr<CHalvexaEditor> editor;

    // guiScale: the process-wide setting (0, 1, 2); pixelScale: the display the last editor met.
    explicit Rig(int guiScale = 0, float pixelScale = 1.0f, std::initializer_list<int> skinSteps = { 10, 15, 20, 30, 40 })
    {
        if (skinSteps.size() > 0)
            selectSkin(home, makeSkin(home, "Steps", skinSteps));
        synth = std::make_unique<CHalvexa>();
        processWide().settings.guiScale = uint8_t(guiScale);
        synth->physicalPixelScale = pixelScale;
        openEditor();
    }

    void openEditor() { editor = std::make_unique<CHalvexaEditor>(*synth); }

    ~Rig()
    {
        editor.reset();
        synth.reset();
    }
};

// What the editor draws at a display's pixel scale, at the display's pixel size.
inline juce::Image snapshot(CHalvexaEditor& editor, float pixelScale)
{
    juce::Image image(juce::Image::ARGB, juce::roundToInt(float(editor.getWidth()) * pixelScale),
                      juce::roundToInt(float(editor.getHeight()) * pixelScale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(pixelScale));
    editor.paintEntireComponent(g, true);
    return image;
}
} // namespace editortest
