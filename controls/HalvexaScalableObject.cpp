/*
 * Keeps the scale and high-resolution flag and turns them into a size step that picks image files.
 * Images come first from the skin folder the owner names, then from the embedded resources.
 * setScale calls scaleChanged only when something changed, so subclasses reload their images only
 * then.
 */
#include "controls/HalvexaScalableObject.h"

#include "core/util/ChildFile.h"

void HalvexaScalableObject::setScale(float newScale, bool newHiRes)
{
    // An identical pair skips the reload.
    if (newScale == scale && newHiRes == hiRes)
        return;
    scale = newScale;
    hiRes = newHiRes;
    scaleChanged();
}

int HalvexaScalableObject::sizeStep(float imageScale, bool imageHiRes)
{
    // Example: scale 1.5 gives step 15, or 30 in high resolution; 1.25 gives 12 because the
    // product is truncated.
    const int step = static_cast<int>(imageScale * 10.0f);
    return imageHiRes ? step * 2 : step;
}

juce::File HalvexaScalableObject::skinFolder() const
{
    // No owner, and an empty, relative or non-directory path, all give a default File, which
    // callers read as "no skin".
    if (owner == nullptr)
        return {};
    const auto path = owner->getSkinPath();
    if (path.isEmpty() || !juce::File::isAbsolutePath(path))
        return {};
    const juce::File folder(path);
    return folder.isDirectory() ? folder : juce::File();
}

juce::Image HalvexaScalableObject::loadImage(const juce::String& name, float imageScale, bool imageHiRes) const
{
    const int step = sizeStep(imageScale, imageHiRes);
    if (const auto folder = skinFolder(); folder != juce::File())
    {
        // Example: "knob" at step 15 looks for knob_15x.png, then for knob_20x.png.
        auto file = plainChildFile(folder, name + juce::String::formatted("_%dx.png", step));
        if (!file.existsAsFile())
            file = plainChildFile(folder, name + "_20x.png");
        if (file.existsAsFile())
        {
            // A skin file that does not decode falls back to the embedded image.
            auto image = juce::ImageCache::getFromFile(file);
            if (image.isValid())
                return image;
        }
    }
    // Embedded names end in "_png", for example knob_15x_png, and have no step-20 fallback.
    const auto resourceName = name + juce::String::formatted("_%dx_png", step);
    int size = 0;
    const void* data = getEmbeddedResource(resourceName.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

bool HalvexaScalableObject::hasHiResSkinImage(const juce::String& name) const
{
    const auto folder = skinFolder();
    // With no skin the embedded set is used, and it counts as having the high-resolution images.
    if (folder == juce::File())
        return true;
    return plainChildFile(folder, name + "_40x.png").existsAsFile();
}
