// Draws the editor window headless into PNG files, one per GUI scale, for a chosen program and
// lower panel, as a display of the given pixel density would show it.
//
//   halvexa_snapshot --out-dir DIR [--scales 0,1,2] [--program N] [--page P] [--pixel-scale 1|2]
//
// Files: DIR/editor_1.0x.png, editor_1.5x.png, editor_2.0x.png (with "_hires" before ".png" at a
// pixel scale above 1). The program and the user data folder are those of $HOME.

#include "processor/ProcessWide.h"
#include "core/util/StdFile.h"
#include "core/util/Utf8Text.h"
#include "editor/CHalvexaEditor.h"
#include "tools/CommandLineNumbers.h"
#include "tools/CommandLinePath.h"

#include <juce_events/juce_events.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>

namespace
{
constexpr const char* kUsage =
    "usage: halvexa_snapshot --out-dir DIR [--scales 0,1,2] [--program 0..127] [--page 0..3] [--pixel-scale 1|2]\n"
    "exit status: 0 drawn, 1 failed, 2 unusable command line\n";
constexpr int kBadCommandLine = 2;

// Writes the message to standard error after the tool's name; only kBadCommandLine adds the usage
// text. Returns status so a caller can write return fail(...).
int fail(const juce::String& message, int status = 1)
{
    std::cerr << "halvexa_snapshot: " << message << "\n";
    if (status == kBadCommandLine)
        std::cerr << kUsage;
    return status;
}

// "0,2": GUI scale settings, each 0, 1 or 2.
bool takeScales(std::string_view text, juce::Array<int>& scales, juce::String& why)
{
    // Replaces the default list rather than adding to it, so a repeated --scales keeps only the
    // last. Duplicates stay: "1,1" writes editor_1.5x.png twice.
    scales.clear();
    for (size_t start = 0;;)
    {
        // Each pass takes the text from start to the next comma or the end, so an empty item, as
        // in "0,,2" or after a trailing comma, reaches takeWholeNumber and is refused.
        const auto comma = text.find(',', start);
        auto item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Spaces around an item are allowed: "0, 2".
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        int scale = 0;
        if (!takeWholeNumber("--scales", item, 0, 2, scale, why))
        {
            // The item's own message is replaced by one quoting the whole list as typed.
            why = "--scales takes GUI scale settings " + allowedWholeNumbers(0, 2) + " separated by commas, not \""
                  + stringFromUntrustedUtf8(text.data(), text.size()) + "\"";
            return false;
        }
        scales.add(scale);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

juce::String fileNameOf(int guiScale, float pixelScale)
{
    // guiScale indexes this table directly, so it must be 0..2, as takeScales ensures; guiScale 1
    // at pixel scale 2 gives "editor_1.5x_hires.png".
    const char* scales[] = { "1.0", "1.5", "2.0" };
    return juce::String("editor_") + scales[guiScale] + "x" + (pixelScale > 1.0f ? "_hires" : "") + ".png";
}

// What the editor shows on a display of pixelScale, at that display's pixel size.
juce::Image render(CHalvexaEditor& editor, float pixelScale)
{
    // The image has the display's pixel size: an 800x500 editor at pixel scale 2 gives 1600x1000.
    const int width = juce::roundToInt(float(editor.getWidth()) * pixelScale);
    const int height = juce::roundToInt(float(editor.getHeight()) * pixelScale);
    // jmax keeps each side at least one pixel for an editor of zero size; the image starts
    // cleared.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, width), juce::jmax(1, height), true);
    juce::Graphics g(image);
    // With the scale on the context, the editor paints in its own coordinates and still fills
    // every physical pixel.
    g.addTransform(juce::AffineTransform::scale(pixelScale));
    editor.paintEntireComponent(g, true);
    return image;
}

int run(int argc, const char* const* argv)
{
    CommandLinePath outDir;
    juce::Array<int> scales { 0, 1, 2 };
    int program = 0, page = 3, pixelScale = 1;
    juce::String why;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view a(argv[i]);
        // Help ends the run with status 0 when the loop reaches it; an unusable option before it
        // fails first.
        if (a == "--help" || a == "-h")
        {
            std::cout << kUsage;
            return 0;
        }
        const auto shown = stringFromUntrustedUtf8(a.data(), a.size());
        if (a != "--out-dir" && a != "--program" && a != "--page" && a != "--pixel-scale" && a != "--scales")
            return fail("unknown option \"" + shown + "\"", kBadCommandLine);
        // Every other option takes the next argument as its value, whatever it looks like.
        if (i + 1 >= argc)
            return fail(shown + " needs a value", kBadCommandLine);
        const std::string_view value(argv[++i]);
        bool ok = true;
        if (a == "--out-dir")
        {
            outDir = commandLinePath(value);
            ok = outDir.given();
            why = "--out-dir takes a folder";
        }
        else if (a == "--program")
            ok = takeWholeNumber(a, value, 0, 127, program, why);
        else if (a == "--page")
            ok = takeWholeNumber(a, value, 0, 3, page, why);
        else if (a == "--pixel-scale")
            ok = takeWholeNumber(a, value, 1, 2, pixelScale, why);
        else
            ok = takeScales(value, scales, why);
        if (!ok)
            return fail(why, kBadCommandLine);
    }
    if (!outDir.given())
        return fail("--out-dir is needed", kBadCommandLine);
    // By the folder's bytes: its name need not be UTF-8.
    std::error_code error;
    std::filesystem::create_directories(outDir.bytes, error);
    // The is_directory check catches a path that exists but is not a folder; error then carries
    // whichever call failed, if any.
    if (error || !std::filesystem::is_directory(outDir.bytes, error))
        return fail("cannot create " + outDir.shown() + (error ? ": " + juce::String(error.message()) : juce::String()));

    // One synth serves every scale; its program, page and pixel scale are set once, before any
    // editor exists.
    auto synth = std::make_unique<CHalvexa>();
    synth->setCurrentProgram(program);
    synth->panelPage = uint8_t(page);
    synth->physicalPixelScale = float(pixelScale);
    for (int guiScale : scales)
    {
        // The GUI scale is a process-wide setting, set just before a new editor is made for it.
        processWide().settings.guiScale = uint8_t(guiScale);
        auto editor = std::make_unique<CHalvexaEditor>(*synth);
        const auto image = render(*editor, float(pixelScale));
        const CommandLinePath file { outDir.bytes + "/" + fileNameOf(guiScale, float(pixelScale)).toStdString() };
        juce::MemoryOutputStream png;
        juce::String whyNot;
        // The PNG is made in memory and then replaces the file as a whole; a failed encoding gives
        // the message with no reason after the name.
        if (!juce::PNGImageFormat().writeImageToStream(image, png)
            || !replacePathAtomically(file.bytes, png.getData(), png.getDataSize(), &whyNot))
            return fail("cannot write " + file.shown() + (whyNot.isEmpty() ? "" : ": " + whyNot));
        // Reports the editor's logical size, not the image's pixel size.
        std::cout << file.shown() << " " << editor->getWidth() << "x" << editor->getHeight() << "\n";
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const int result = run(argc, argv);
    // Deletes the framework's DeletedAtShutdown objects while the GUI initialiser still lives.
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
