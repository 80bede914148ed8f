// Draws the editor's image set at every size step and writes it as PNG files, plus the C++ source
// that compiles them into the library.
//
//   halvexa_artwork <output folder>
//
// The PNG files go to <output folder>/images (named as in a skin folder, "knob_10x.png", and the
// icons as "icon.png" and "icon_mac.png"), the source to <output folder>/EmbeddedImageData.cpp.

#include "core/util/ChildFile.h"
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Preview.h"
#include "tools/artwork/ResourceSource.h"

#include <atomic>
#include <iostream>
#include <map>
#include <thread>

namespace
{
// One PNG to produce: the name its bytes get in the generated source, its file name inside images,
// and the function that draws it; render runs on whichever worker thread claims the job.
struct Job
{
    juce::String resourceName;
    juce::String fileName;
    std::function<juce::Image()> render;
};

// Each side is scaled on its own with half-even rounding; for example the knob strip, 4128 × 32 at
// 1.0×, becomes 6192 × 48 at step 15. Entries with paintWhole get only the empty image and their
// scale.
juce::Image renderEntry(const artwork::ImageEntry& entry, int step)
{
    const int width = artwork::scaledLength(entry.width, step);
    const int height = artwork::scaledLength(entry.height, step);
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const float scale = float(step) / 10.0f;
    if (entry.paintWhole)
    {
        entry.paintWhole(image, scale);
        return image;
    }
    juce::Graphics g(image);
    // Each cell is scaled on its own, and the assertion checks that the cells still fill the
    // image: display_numbers has 160 ÷ 10 = 16-unit cells, which are 24 pixels at step 15, and 10
    // × 24 = 240 = scaledLength(160, 15).
    const int cellWidth = entry.width / entry.cells;
    const int cellPixels = artwork::scaledLength(cellWidth, step);
    jassert(cellPixels * entry.cells == width);
    for (int cell = 0; cell < entry.cells; ++cell)
    {
        // Restores the clip and transform after each cell, so the next cell starts from the plain
        // image.
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(cell * cellPixels, 0, cellPixels, height);
        // The scaling maps 1.0× cell units onto this cell's pixels; the translation is applied
        // after it, so the offset is in pixels and lands on the cell's own column.
        g.addTransform(juce::AffineTransform::scale(float(cellPixels) / float(cellWidth), float(height) / float(entry.height))
                           .translated(float(cell * cellPixels), 0.0f));
        entry.paint(g, cell, scale);
    }
    return image;
}

// A 64-bit hash of every byte: each byte is XORed in and the result multiplied, wrapping modulo
// 2^64. An empty block returns the starting value.
juce::uint64 fingerprint(const juce::MemoryBlock& bytes)
{
    juce::uint64 h = 1469598103934665603ull;
    for (size_t i = 0; i < bytes.getSize(); ++i)
        h = (h ^ static_cast<juce::uint8>(bytes[i])) * 1099511628211ull;
    return h;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit 2 for a wrong argument count, 1 when a folder or file cannot be written.
    if (argc != 2)
    {
        std::cerr << "usage: halvexa_artwork <output folder>\n";
        return 2;
    }
    const juce::File outputFolder = commandLineFile(argv[1]);
    const juce::File imageFolder = outputFolder.getChildFile("images");
    if (!imageFolder.createDirectory())
    {
        std::cerr << "halvexa_artwork: cannot create " << imageFolder.getFullPathName() << "\n";
        return 1;
    }

    const auto entries = artwork::imageTable();
    // The lambdas hold references into entries, which stays unchanged until main returns. Names
    // take the form "knob_15x_png" for the resource and "knob_15x.png" for the file.
    std::vector<Job> jobs;
    for (const auto& entry : entries)
        for (int step : artwork::kSteps)
        {
            const juce::String base = juce::String(entry.name) + "_" + juce::String(step) + "x";
            jobs.push_back({base + "_png", base + ".png", [&entry, step] { return renderEntry(entry, step); }});
        }
    for (const auto& icon : artwork::kIcons)
    {
        // Drops the trailing "_png", so "icon_mac_png" is written as "icon_mac.png".
        const juce::String base = juce::String(icon.resourceName).upToLastOccurrenceOf("_png", false, false);
        jobs.push_back({icon.resourceName, base + ".png", [size = icon.size] {
                            juce::Image image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
                            juce::Graphics g(image);
                            artwork::paintIcon(g, size);
                            return image;
                        }});
    }

    // Warm the renderer's shared state once before the workers start.
    {
        juce::Image warm(juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
        juce::Graphics g(warm);
        g.fillAll(juce::Colours::black);
    }

    // Slot i belongs to job i, so each worker writes only its own slot, and the generated source
    // keeps job order whichever thread finishes first.
    std::vector<artwork::GeneratedResource> resources(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        // Each atomic increment hands one index to exactly one worker; a worker stops once the
        // counter has passed the last job.
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            const auto image = jobs[i].render();
            juce::MemoryOutputStream png;
            juce::PNGImageFormat format;
            const auto file = plainChildFile(imageFolder, jobs[i].fileName);
            if (!format.writeImageToStream(image, png) || !file.replaceWithData(png.getData(), png.getDataSize()))
            {
                // Other jobs keep running; the failed job's slot stays default-constructed, and
                // main returns before the slots are used.
                failed = true;
                continue;
            }
            resources[i] = {jobs[i].resourceName, file, int(png.getDataSize()), fingerprint(png.getMemoryBlock())};
        }
    };
    // One to four threads; when hardware_concurrency reports 0, the limit raises it to 1.
    const unsigned threads = juce::jlimit(1u, 4u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    if (failed)
    {
        std::cerr << "halvexa_artwork: cannot write the images into " << imageFolder.getFullPathName() << "\n";
        return 1;
    }
    // Sheets that show the images together, as the widgets draw them; one thread per step.
    std::vector<std::thread> sheets;
    for (int step : artwork::kSteps)
        sheets.emplace_back([&, step] {
            // Each sheet thread has its own cache of decoded images, read back from the PNG files
            // the workers wrote. It is keyed by name only, so the step given on a name's first
            // lookup decides the file.
            std::map<juce::String, juce::Image> decoded;
            auto find = [&](const juce::String& name, int imageStep) {
                auto& image = decoded[name];
                if (!image.isValid())
                    image = juce::ImageFileFormat::loadFrom(
                        plainChildFile(imageFolder, name + "_" + juce::String(imageStep) + "x.png"));
                return image;
            };
            const auto sheet = artwork::renderPreviewSheet(step, find);
            juce::MemoryOutputStream png;
            // Several sheet threads may set the shared atomic flag; any single failure makes main
            // return 1.
            if (!juce::PNGImageFormat().writeImageToStream(sheet, png)
                || !plainChildFile(outputFolder, "preview_" + juce::String(step) + "x.png")
                        .replaceWithData(png.getData(), png.getDataSize()))
                failed = true;
        });
    for (auto& t : sheets)
        t.join();
    if (failed)
    {
        std::cerr << "halvexa_artwork: cannot write the preview sheets\n";
        return 1;
    }
    // Exit 0 only when every image, every sheet and the source file were written.
    return artwork::writeResourceSource(resources, outputFolder.getChildFile("EmbeddedImageData.cpp")) ? 0 : 1;
}
