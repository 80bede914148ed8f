#pragma once
// The popup menu of a section's preset button, kept as plain data so that it can be built, inspected
// and acted on without a window. The editor builds the model, shows it with showSectionMenu (or
// converts it with toPopupMenu and shows it itself), and hands the chosen result to
// applySectionMenuResult. Message thread only.
//
// Menu layout: "Edit" (paste the edited layer's section to all / each other layer, "Reset" to the
// default, "Save"), for the two step sequencers on their panel pages "Speed" and "Repeat", a
// separator, then the user's presets of the kind in list order. A kind without a default file shows
// only its user presets.

#include "patches/AbstractPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class CHalvexa;
class PresetManager;

namespace halvexa
{
// Result numbers of the fixed entries; the presets of the kind are numbered 1, 2, ... in list order.
namespace section_menu_result
{
constexpr int dismissed = 0;
constexpr int save = -1;
constexpr int pasteToLayerA = -10;  // .. -13 for layer D
constexpr int pasteToAllLayers = -14;
constexpr int speedHalf = -15;    // Gate_Speed 5
constexpr int speedNormal = -16;  // Gate_Speed 4
constexpr int speedDouble = -17;  // Gate_Speed 3
constexpr int repeatEach4 = -19;
constexpr int repeatEach8 = -20;
constexpr int repeatEach16 = -21;
} // namespace section_menu_result

// Panel pages on which the step sequencers' Speed and Repeat entries appear.
constexpr int kGatePanelPage = 1;
constexpr int kModSequencerPanelPage = 2;

struct SectionMenuItem
{
    enum class Type
    {
        item,
        separator,
        subMenu
    };
    Type type = Type::item;
    juce::String text;
    int result = 0;
    bool ticked = false;
    std::vector<SectionMenuItem> subItems;  // for subMenu
};

// Where the menu acts: the edited layer (0..3 for A..D; "Save" always takes the bank's editLayer),
// the panel page the editor shows, and whether the menu belongs to a step sequencer.
struct SectionMenuContext
{
    int editLayer = 0;
    int panelPage = 3;
    bool gateMenu = false;
};

// The context as the processor holds it: the bank's editLayer, its panelPage and the manager's
// gateMenu (which the editor sets before it opens a menu).
SectionMenuContext sectionMenuContextOf(CHalvexa& processor);

// One numbered preset of the menu, remembered by its file: the dispatch finds it again in the
// manager's list, so a list rebuilt while the menu was open never leaves a dangling preset.
struct SectionMenuPreset
{
    juce::File file;
    juce::String name;
    bool isDefault = false;
};

struct SectionMenuModel
{
    int kind = -1;
    std::vector<SectionMenuItem> items;      // the main menu
    std::vector<SectionMenuPreset> presets;  // result n names presets[n - 1]
};

// The menu of kind (0..10) from the manager's current list (the caller rescans first) and the
// edited layer's Gate_Speed. An empty model (kind -1) for a kind out of range.
SectionMenuModel buildSectionMenu(PresetManager& manager, int kind, const SectionMenuContext& context);

// The same menu as a juce::PopupMenu with the same result numbers.
juce::PopupMenu toPopupMenu(const SectionMenuModel& model);

enum class SectionMenuOutcome
{
    refresh,  // the program may have changed: the editor refreshes its controls
    unchanged,  // "Save" (its dialog runs on) or a kind out of range: no refresh
    reopen    // a preset chosen with Shift held: open the menu again with the same arguments
};

// Acts on a chosen result: pastes a preset (the default for "Reset") into the edited layer, deletes
// a user preset chosen with Shift held (a default never), opens the "Save Preset" dialog through the
// manager (saveDone gets its answer), copies the section to other layers, sets the gate speed or
// repeats the first steps. A numbered preset that is no longer listed does nothing.
SectionMenuOutcome applySectionMenuResult(PresetManager& manager, const SectionMenuModel& model, int result,
                                          bool shiftHeld, const SectionMenuContext& context,
                                          std::function<void(bool saved)> saveDone = {});

// Rescans, builds and shows the menu of kind asynchronously under screenArea (the section's area
// on screen: its left, top and width; the menu is at least that wide), reads Shift when it closes,
// acts on the result and reopens it after a Shift-deletion. done(true) asks the editor to refresh;
// done(false) follows "Save" and a kind out of range. done is not called when the processor is gone
// by then; the editor guards its own lifetime in done (e.g. with a Component::SafePointer).
void showSectionMenu(PresetManager& manager, int kind, const SectionMenuContext& context,
                     juce::Rectangle<int> screenArea, std::function<void(bool refresh)> done);

// Copies the section of preset's kind from layer fromLayer to layer toLayer of the current program,
// through the preset's XML text (each float rounded to six significant digits on the way).
void copySectionToLayer(PresetTarget& target, AbstractPreset& preset, int fromLayer, int toLayer);

// Repeats the first n steps over the rest of the row of the edited layer: the gate steps on panel
// page 1, the modulation values on page 2, nothing on other pages or for n outside 1..31.
void repeatGateSteps(CProgram& program, int editLayer, int panelPage, int n);
} // namespace halvexa
