// Draws the editor window headless into PNG files, one per GUI scale, for a chosen program and
// lower panel, as a display of the given pixel density would show it.
//
//   halvexa_snapshot --out-dir DIR [--scales 0,1,2] [--program N] [--page P] [--pixel-scale 1|2]
//
// Files: DIR/editor_1.0x.png, editor_1.5x.png, editor_2.0x.png (with "_hires" before ".png" at a
// pixel scale above 1). The program and the user data folder are those of $HOME.

#include "core/processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "core/util/StdFile.h"
#include "editor/CHalvexaEditor.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <memory>

namespace
{
constexpr const char* kUsage =
    "usage: halvexa_snapshot --out-dir DIR [--scales 0,1,2] [--program 0..127] [--page 0..3] [--pixel-scale 1|2]\n";

int fail(const juce::String& message)
{
    std::cerr << "halvexa_snapshot: " << message << "\n" << kUsage;
    return 1;
}

bool parseInt(const juce::String& text, int low, int high, int& out)
{
    if (text.isEmpty() || !text.containsOnly("0123456789"))
        return false;
    out = text.getIntValue();
    return out >= low && out <= high;
}

juce::String fileNameOf(int guiScale, float pixelScale)
{
    const char* scales[] = { "1.0", "1.5", "2.0" };
    return juce::String("editor_") + scales[guiScale] + "x" + (pixelScale > 1.0f ? "_hires" : "") + ".png";
}

// What the editor shows on a display of pixelScale, at that display's pixel size.
juce::Image render(CHalvexaEditor& editor, float pixelScale)
{
    const int width = juce::roundToInt(editor.getWidth() * pixelScale);
    const int height = juce::roundToInt(editor.getHeight() * pixelScale);
    juce::Image image(juce::Image::ARGB, juce::jmax(1, width), juce::jmax(1, height), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(pixelScale));
    editor.paintEntireComponent(g, true);
    return image;
}

int run(const juce::StringArray& args)
{
    juce::File outDir;
    juce::Array<int> scales { 0, 1, 2 };
    int program = 0, page = 3, pixelScale = 1;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto next = i + 1 < args.size() ? args[i + 1] : juce::String();
        if (a == "--help" || a == "-h")
        {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--out-dir" && next.isNotEmpty())
            outDir = commandLineFile(next);
        else if (a == "--program" && parseInt(next, 0, 127, program)) {}
        else if (a == "--page" && parseInt(next, 0, 3, page)) {}
        else if (a == "--pixel-scale" && parseInt(next, 1, 2, pixelScale)) {}
        else if (a == "--scales" && next.isNotEmpty())
        {
            scales.clear();
            for (const auto& s : juce::StringArray::fromTokens(next, ",", {}))
            {
                int v = 0;
                if (!parseInt(s.trim(), 0, 2, v))
                    return fail("a GUI scale setting is 0, 1 or 2");
                scales.add(v);
            }
        }
        else
            return fail("cannot use \"" + a + "\"");
        ++i;
    }
    if (outDir == juce::File())
        return fail("--out-dir is needed");
    if (!outDir.createDirectory())
        return fail("cannot create " + outDir.getFullPathName());

    auto synth = std::make_unique<CHalvexa>();
    synth->setCurrentProgram(program);
    synth->panelPage = uint8_t(page);
    synth->physicalPixelScale = float(pixelScale);
    for (int guiScale : scales)
    {
        processWide().settings.guiScale = uint8_t(guiScale);
        auto editor = std::make_unique<CHalvexaEditor>(*synth);
        const auto image = render(*editor, float(pixelScale));
        const auto file = plainChildFile(outDir, fileNameOf(guiScale, float(pixelScale)));
        juce::MemoryOutputStream png;
        juce::String whyNot;
        if (!juce::PNGImageFormat().writeImageToStream(image, png)
            || !replaceFileAtomically(file, png.getData(), png.getDataSize(), &whyNot))
            return fail("cannot write " + file.getFullPathName() + (whyNot.isEmpty() ? "" : ": " + whyNot));
        std::cout << file.getFullPathName() << " " << editor->getWidth() << "x" << editor->getHeight() << "\n";
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    const int result = run(args);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
