/*
 * Test helpers for widgets. A temporary skin folder holds PNG marker pictures, and each strip cell
 * is filled with markerColour of its index. Snapshots paint a component into an ARGB image, and
 * markerAt reads the index back from the red channel of a pixel. mouseEvent and wheelDelta build
 * synthetic input. clickThroughWindow puts the component in a window of its own, sends a move, a
 * press and a release through its peer, and then restores the global modifier keys.
 */
#include "WidgetTestKit.h"

namespace widgettest
{
MarkerSkin::MarkerSkin()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("halvexa-skin-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

MarkerSkin::~MarkerSkin()
{
    // Removes every picture written through this object along with the folder.
    folder.deleteRecursively();
}

juce::File MarkerSkin::file(const juce::String& name, int step) const
{
    // For example, name "knob" and step 2 give "knob_2x.png" inside the folder.
    return folder.getChildFile(name + juce::String::formatted("_%dx.png", step));
}

void MarkerSkin::write(const juce::String& name, int step, const juce::Image& image) const
{
    const auto target = file(name, step);
    // JUCE's FileOutputStream appends to an existing file, so the old file is removed first to
    // keep stale PNG bytes out of the picture.
    target.deleteFile();
    juce::FileOutputStream out(target);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

juce::Image stripImage(int numCells, int cellWidth, int height, float coverFraction)
{
    // The last argument clears the image to transparent, so the part of each cell outside the
    // covered width stays clear.
    juce::Image image(juce::Image::ARGB, numCells * cellWidth, height, true);
    // For example, cellWidth 10 and coverFraction 0.25 give 2 filled columns. A fraction of 0
    // still fills 1 column.
    const int covered = juce::jmax(1, int(float(cellWidth) * coverFraction));
    for (int i = 0; i < numCells; ++i)
        image.clear({ i * cellWidth, 0, covered, height }, markerColour(i));
    return image;
}

void MarkerSkin::writeStrip(const juce::String& name, int step, int numCells, int cellWidth, int height,
                            float coverFraction) const
{
    write(name, step, stripImage(numCells, cellWidth, height, coverFraction));
}

void MarkerSkin::writeSolid(const juce::String& name, int step, int width, int height, juce::Colour colour,
                            bool withAlpha) const
{
    // An RGB image has no alpha channel, so the colour's alpha is dropped.
    juce::Image image(withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), colour);
    write(name, step, image);
}

juce::Image snapshot(juce::Component& component)
{
    // Clamped to at least 1×1, so a component with no size still gives a valid image.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

int markerAt(const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt(x, y);
    // A pixel painted with markerColour(3) reads back as 3. Blended or transparent pixels fail
    // isMarker and give -1.
    return isMarker(pixel) ? pixel.getRed() : -1;
}

juce::MouseEvent mouseEvent(juce::Component& component, float x, float y, juce::ModifierKeys modifiers,
                            juce::int64 timeMs, int clicks)
{
    const juce::Point<float> position(x, y);
    const juce::Time time(timeMs);
    // The event names the component as both its target and its originator. Its mouse-down position
    // and time equal its own, so it looks like a fresh press.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            time, position, time, clicks, false);
}

juce::MouseWheelDetails wheelDelta(float deltaY, float deltaX, bool inertial)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = inertial;
    return wheel;
}
} // namespace widgettest

namespace widgettest
{
bool clickThroughWindow(juce::Component& component, juce::ModifierKeys modifiers)
{
    component.setVisible(true);
    component.addToDesktop(0);
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    const juce::Point<float> centre(float(component.getWidth()) / 2.0f, float(component.getHeight()) / 2.0f);
    // Mouse buttons are stripped so the first event is a plain move. Only the press adds the left
    // button.
    const auto keys = modifiers.withoutMouseButtons();
    // Keys held come from the global state, as the window system's event handler leaves it.
    const auto previousKeys = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = keys;
    auto time = juce::Time::currentTimeMillis();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    // Move, press and release come 1 ms apart at the centre, so the peer receives them in order as
    // a full click.
    peer->handleMouseEvent(source, centre, keys, juce::MouseInputSource::defaultPressure, 0.0f, time);
    peer->handleMouseEvent(source, centre, keys.withFlags(juce::ModifierKeys::leftButtonModifier),
                           juce::MouseInputSource::defaultPressure, 0.0f, ++time);
    peer->handleMouseEvent(source, centre, keys, juce::MouseInputSource::defaultPressure, 0.0f, ++time);
    // The previous global modifiers are put back so later tests do not see the keys held for this
    // click.
    juce::ModifierKeys::currentModifiers = previousKeys;
    component.removeFromDesktop();
    return true;
}
} // namespace widgettest
