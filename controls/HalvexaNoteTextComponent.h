#pragma once
// A two-character note name (C5, A5; sharps show the note below) with a popup menu to choose one.

#include "controls/HalvexaStaticTextComponent.h"

#include <functional>

class HalvexaNoteTextComponent : public HalvexaStaticTextComponent
{
public:
    explicit HalvexaNoteTextComponent(HalvexaWidgetOwner* widgetOwner);

    void setNote(int midiNote);
    int getNote() const { return note; }
    // The shown name of a note: its letter and octave (note ÷ 12).
    static juce::String noteName(int midiNote);

    // The menu of notes: seven sub-menus C to B of the octaves 0 to 9, the current note ticked.
    static juce::PopupMenu buildNoteMenu(int currentNote);
    // Shows the menu through the owner. A chosen note is set and passed to chosen; a dismissed
    // menu passes −1 and changes nothing. Nothing is called once this component is gone.
    void chooseNote(std::function<void(int note)> chosen);

private:
    int note = 69;
};
