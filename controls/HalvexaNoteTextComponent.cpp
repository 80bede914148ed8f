/*
 * Shows a note as one letter and an octave in a two-character static text, and lets the user pick
 * a natural note from a popup menu. The menu has one sub-menu per letter and one item per octave.
 * Item ids are the note plus 1, so 0 stays free for a dismissed menu.
 */
#include "controls/HalvexaNoteTextComponent.h"

namespace
{
constexpr const char* noteLetters = "CDEFGAB";
// Each semitone maps to the letter at or below it, so a sharp shows its natural: semitone 1 gives
// C.
constexpr int letterOfSemitone[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
constexpr int naturalSemitones[7] = { 0, 2, 4, 5, 7, 9, 11 };
} // namespace

HalvexaNoteTextComponent::HalvexaNoteTextComponent(HalvexaWidgetOwner* widgetOwner)
    : HalvexaStaticTextComponent(widgetOwner, 2)
{
    setText(noteName(note));
    setVisible(false);
}

juce::String HalvexaNoteTextComponent::noteName(int midiNote)
{
    // The double modulo keeps negative notes in 0..11: −1 gives 11, which is letter B.
    const int semitone = ((midiNote % 12) + 12) % 12;
    // The octave is the note ÷ 12 with no offset: 69 gives semitone 9, which is A, and octave 5,
    // so the name is A5.
    return juce::String::charToString(noteLetters[letterOfSemitone[semitone]]) + juce::String(midiNote / 12);
}

void HalvexaNoteTextComponent::setNote(int midiNote)
{
    if (midiNote == note)
        return;
    note = midiNote;
    setText(noteName(note));
}

juce::PopupMenu HalvexaNoteTextComponent::buildNoteMenu(int currentNote)
{
    juce::PopupMenu menu;
    for (int letter = 0; letter < 7; ++letter)
    {
        juce::PopupMenu octaves;
        const int semitone = naturalSemitones[letter];
        const auto name = juce::String::charToString(noteLetters[letter]);
        for (int octave = 0; octave <= 9; ++octave)
        {
            const int value = semitone + 12 * octave;
            // The item id is the note plus 1: E in octave 3 is 4 + 36 = 40, so its id is 41.
            octaves.addItem(value + 1, name + juce::String(octave), true, value == currentNote);
        }
        menu.addSubMenu(name, octaves);
    }
    return menu;
}

void HalvexaNoteTextComponent::chooseNote(std::function<void(int)> chosen)
{
    if (owner == nullptr)
    {
        if (chosen)
            chosen(-1);
        return;
    }
    // The menu answers later, so the callback first checks that this component still exists before
    // touching it.
    juce::Component::SafePointer<HalvexaNoteTextComponent> safeThis(this);
    owner->showPopupMenu(buildNoteMenu(note), [safeThis, chosen](int result) {
        if (safeThis == nullptr)
            return;
        int picked = -1;
        // A result of 0, from a dismissed menu, leaves picked at −1 and the note unchanged.
        if (result > 0)
        {
            picked = result - 1;
            safeThis->setNote(picked);
        }
        if (chosen)
            chosen(picked);
    });
}
