// The editor's children: created from the layout table in its order, given their listeners, placed
// at their scaled rectangles, and deleted again.

#include "editor/CHalvexaEditor.h"
#include "editor/KnobBindings.h"
#include "editor/PadProgressOverlay.h"

namespace
{
using halvexa::layout::ControlKind;
using halvexa::layout::ControlRow;
using halvexa::layout::ControlType;

template <ControlKind kind>
std::unique_ptr<ControlType<kind>> makeControl(HalvexaWidgetOwner* owner, const ControlRow& entry)
{
    using Type = ControlType<kind>;
    if constexpr (kind == ControlKind::LayerButton)
        return std::make_unique<Type>(owner, entry.argument);
    else if constexpr (kind == ControlKind::StaticImage)
        return std::make_unique<Type>(owner, juce::String(entry.text));
    else if constexpr (kind == ControlKind::StaticText || kind == ControlKind::BigNumbers)
        return std::make_unique<Type>(owner, entry.argument);
    else if constexpr (kind == ControlKind::StepEditor)
        return std::make_unique<Type>(owner, entry.argument != 0);
    else
        return std::make_unique<Type>(owner);
}

// Children that report no clicks: the labels "Prg" and "Bnk", and an LED that only shows.
bool hasNoButtonListener(const char* name)
{
    const juce::String n(name);
    return n == "osc2OctaveLed" || n == "programLabelText" || n == "bankLabelText";
}
} // namespace

template <ControlKind kind>
ControlType<kind>* addControl(CHalvexaEditor& editor, std::unique_ptr<juce::Component>& slot, int row)
{
    const auto& entry = halvexa::layout::controls[row];
    auto control = makeControl<kind>(&editor, entry);
    auto* raw = control.get();
    raw->setName(entry.name);
    raw->setComponentID(entry.name);

    if constexpr (std::is_base_of_v<juce::Button, ControlType<kind>>)
    {
        if (!hasNoButtonListener(entry.name))
            raw->juce::Button::addListener(static_cast<juce::Button::Listener*>(&editor));
    }
    if constexpr (std::is_base_of_v<HalvexaImageKnob, ControlType<kind>> || kind == ControlKind::ParameterKnob
                  || kind == ControlKind::StepEditor)
        raw->addListener(&editor);
    if constexpr (kind == ControlKind::Readout)
        raw->addListener(static_cast<HalvexaVolatileTextComponent::Listener*>(&editor));
    if constexpr (kind == ControlKind::StaticText)
        if (*entry.text != 0)
            raw->setText(entry.text);

    // The readouts start hidden and show themselves; the tutorial waits for the Help menu.
    if constexpr (kind == ControlKind::Readout || kind == ControlKind::Tutorial)
        editor.addChildComponent(raw);
    else
        editor.addAndMakeVisible(raw);
    slot = std::move(control);
    return raw;
}

void CHalvexaEditor::createControls()
{
    int row = 0;
#define HALVEXA_CREATE_CONTROL(name, kind, x, y, w, h, argument, text) \
    name = addControl<ControlKind::kind>(*this, children[size_t(row)], row); \
    ++row;
    HALVEXA_EDITOR_CONTROLS(HALVEXA_CREATE_CONTROL)
#undef HALVEXA_CREATE_CONTROL

    // LEDs that show a state and never change it themselves.
    osc2OctaveLed->setClickingTogglesState(false);
    waveOctaveLed->setClickingTogglesState(false);

    for (size_t i = 0; i < parameterKnobs.size(); ++i)
        parameterKnobs[i] = dynamic_cast<HalvexaAfterTouchSenseKnob*>(getControl(halvexa::knobBindings[i].knobName));
}

void CHalvexaEditor::destroyControls()
{
    parameterKnobs.fill(nullptr);
    // Deleted in creation order; each name goes null with its control, so nothing reaches a
    // deleted sibling while the others go.
    int row = 0;
#define HALVEXA_DESTROY_CONTROL(name, kind, x, y, w, h, argument, text) \
    children[size_t(row)].reset(); \
    name = nullptr; \
    ++row;
    HALVEXA_EDITOR_CONTROLS(HALVEXA_DESTROY_CONTROL)
#undef HALVEXA_DESTROY_CONTROL
}

juce::Component* CHalvexaEditor::getControl(int row) const
{
    return row >= 0 && row < halvexa::layout::numControls ? children[size_t(row)].get() : nullptr;
}

juce::Component* CHalvexaEditor::getControl(const char* name) const
{
    return getControl(halvexa::layout::indexOf(name));
}

void CHalvexaEditor::resized()
{
    for (int row = 0; row < halvexa::layout::numControls; ++row)
    {
        auto* control = children[size_t(row)].get();
        if (control == nullptr)
            continue;
        const auto& entry = halvexa::layout::controls[row];
        int width = entry.width;
        // A text's width follows its length: one cell per character.
        if (auto* text = dynamic_cast<HalvexaStaticTextComponent*>(control))
            width = halvexa::layout::textCellWidth * text->getMaxLength();
        control->setBounds(scaledBounds(entry.x, entry.y, width, entry.height));
    }
    if (padProgress != nullptr)
        padProgress->placeIn(getLocalBounds());
}
