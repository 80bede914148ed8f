#pragma once
// Helpers for driving the widgets on their own: a fake owner that records what the widgets tell
// it, a temporary skin folder of marker pictures (each frame, cell or glyph filled with a colour
// that encodes its index), synthetic mouse and wheel events, and snapshots of what a widget draws.

#include "processor/DialogRunner.h"
#include "controls/WidgetOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace widgettest
{
struct Touch
{
    bool touched;
    int allLayers;
    juce::Component* control;
};

class FakeOwner : public HalvexaWidgetOwner
{
public:
    juce::String skinPath;
    mutable int skinPathReads = 0;
    std::vector<Touch> touches;
    int notesHeld = -1;
    int gateStep = 0;
    halvexa::DialogRunner* dialogs = nullptr;
    // The menu answer (0 = dismissed) and what was asked.
    int menuAnswer = 0;
    std::vector<juce::PopupMenu> menus;

    juce::String getSkinPath() const override
    {
        ++skinPathReads;
        return skinPath;
    }
    void handleControlTouch(bool touched, int allLayers, juce::Component* control) override
    {
        touches.push_back({ touched, allLayers, control });
    }
    int getNotesHeld() const override { return notesHeld; }
    int getGateStep() const override { return gateStep; }
    void showPopupMenu(juce::PopupMenu menu, std::function<void(int)> done) override
    {
        menus.push_back(menu);
        if (done)
            done(menuAnswer);
    }
    halvexa::DialogRunner* getDialogRunner() override { return dialogs; }
};

// The marker colour of index i: red carries i, green and blue are fixed, so a pixel tells which
// frame it came from.
inline juce::Colour markerColour(int index) { return juce::Colour::fromRGB(juce::uint8(index), 40, 200); }
inline bool isMarker(juce::Colour c) { return c.getGreen() == 40 && c.getBlue() == 200 && c.getAlpha() == 255; }

// A temporary skin folder; gone with the object. Its name is new every time, because the image
// cache keys skin files by their path.
class MarkerSkin
{
public:
    MarkerSkin();
    ~MarkerSkin();

    juce::String path() const { return folder.getFullPathName(); }
    juce::File file(const juce::String& name, int step) const;

    void write(const juce::String& name, int step, const juce::Image& image) const;
    // numCells cells of cellWidth × height side by side, cell i filled with markerColour(i).
    // coverFraction below 1 fills only the left part of each cell (the rest transparent).
    void writeStrip(const juce::String& name, int step, int numCells, int cellWidth, int height,
                    float coverFraction = 1.0f) const;
    // One picture filled with a colour (with or without alpha channel).
    void writeSolid(const juce::String& name, int step, int width, int height, juce::Colour colour,
                    bool withAlpha = true) const;

private:
    juce::File folder;
};

juce::Image stripImage(int numCells, int cellWidth, int height, float coverFraction = 1.0f);

// What a component draws over a transparent background, at its own size.
juce::Image snapshot(juce::Component& component);
// The marker index at a point of a snapshot; −1 when the pixel is no marker.
int markerAt(const juce::Image& image, int x, int y);

// Synthetic events at a point of a component.
juce::MouseEvent mouseEvent(juce::Component& component, float x, float y, juce::ModifierKeys mods,
                            juce::int64 timeMs = 1000, int clicks = 1);
juce::MouseWheelDetails wheelDelta(float deltaY, float deltaX = 0.0f, bool inertial = false);

// Modifier sets for the events.
inline juce::ModifierKeys mods(int flags) { return juce::ModifierKeys(flags); }
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int middle = juce::ModifierKeys::middleButtonModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// A DialogRunner that keeps the text prompts open until answered (like the real one), and records
// which asker's prompts were closed.
class HeldDialogs : public halvexa::DialogRunner
{
public:
    struct Prompt
    {
        halvexa::TextRequest request;
        std::function<void(bool, juce::String)> done;
    };
    std::vector<Prompt> prompts;
    std::vector<const void*> closedFor;

    void showMessage(const halvexa::MessageRequest&, std::function<void(int)> = {}) override {}
    void askText(const halvexa::TextRequest& request, std::function<void(bool, juce::String)> done) override
    {
        prompts.push_back({ request, std::move(done) });
    }
    void chooseFiles(const halvexa::FileRequest&, std::function<void(juce::Array<juce::File>)>) override {}
    void closeDialogsOf(const void* requester) override { closedFor.push_back(requester); }

    // Answers the oldest open prompt.
    void answer(bool ok, const juce::String& text)
    {
        auto prompt = std::move(prompts.front());
        prompts.erase(prompts.begin());
        if (prompt.done)
            prompt.done(ok, text);
    }
};
} // namespace widgettest

namespace widgettest
{
// A real click through the windowing system's event path (the component shown in a window of its
// own for the click): needed where the framework checks that the mouse is over the component.
// False when no window could be made.
bool clickThroughWindow(juce::Component& component, juce::ModifierKeys modifiers);
} // namespace widgettest
