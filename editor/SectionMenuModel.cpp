/*
 * Builds the preset-button menu of a section as plain data, turns it into a juce::PopupMenu, and
 * maps the chosen result number back to an action on the current program. buildSectionMenu records
 * every listed preset of the kind in model.presets, so a positive result n indexes presets[n - 1];
 * fixed entries use the negative numbers of section_menu_result. applySectionMenuResult finds the
 * chosen preset again by file through findListed rather than holding a pointer. showSectionMenu
 * joins these steps: it rescans, builds, shows the menu asynchronously, then dispatches and may
 * reopen.
 */
#include "editor/SectionMenuModel.h"

#include "processor/CHalvexa.h"
#include "processor/PresetManager.h"

#include <algorithm>
#include <cstring>

namespace halvexa
{
namespace
{
namespace result = section_menu_result;

// Gate_Speed values behind the Speed entries; any other stored value ticks "1x".
constexpr uint8_t kGateSpeedDouble = 3;
constexpr uint8_t kGateSpeedNormal = 4;
constexpr uint8_t kGateSpeedHalf = 5;

SectionMenuItem entry(const juce::String& text, int resultNumber, bool ticked = false)
{
    SectionMenuItem item;
    item.text = text;
    item.result = resultNumber;
    item.ticked = ticked;
    return item;
}

SectionMenuItem separator()
{
    SectionMenuItem item;
    item.type = SectionMenuItem::Type::separator;
    return item;
}

SectionMenuItem subMenu(const juce::String& text, std::vector<SectionMenuItem> subItems)
{
    SectionMenuItem item;
    item.type = SectionMenuItem::Type::subMenu;
    item.text = text;
    item.subItems = std::move(subItems);
    return item;
}

// Reads the current program record, not the bank's, and masks the layer into 0..3, so an
// out-of-range editLayer still picks a layer.
CLayer& editedLayer(PresetManager& manager, const SectionMenuContext& context)
{
    return manager.getTarget().getCurrentProgramRecord().layers[context.editLayer & 3];
}

// Speed and Repeat show only for a step-sequencer menu opened on the gate page (1) or the
// modulation-sequencer page (2).
bool showsStepPage(const SectionMenuContext& context)
{
    return context.gateMenu && (context.panelPage == kGatePanelPage || context.panelPage == kModSequencerPanelPage);
}

// The listed preset of the kind read from file, or null when the list no longer holds it.
AbstractPreset* findListed(PresetManager& manager, int kind, const SectionMenuPreset& wanted)
{
    // Returns the first entry matching kind, file and isDefault, so equal files of another kind
    // are never confused.
    for (const auto& p : manager.getPresets())
        if (p->getKind() == kind && p->file == wanted.file && p->isDefault == wanted.isDefault)
            return p.get();
    return nullptr;
}

void addPopupItems(juce::PopupMenu& menu, const std::vector<SectionMenuItem>& items)
{
    for (const auto& item : items)
    {
        switch (item.type)
        {
            case SectionMenuItem::Type::item:
                menu.addItem(item.result, item.text, true, item.ticked);
                break;
            case SectionMenuItem::Type::separator:
                menu.addSeparator();
                break;
            case SectionMenuItem::Type::subMenu:
            {
                juce::PopupMenu sub;
                // Recurses, so submenus nest to any depth with their result numbers kept.
                addPopupItems(sub, item.subItems);
                menu.addSubMenu(item.text, sub);
                break;
            }
        }
    }
}
} // namespace

SectionMenuContext sectionMenuContextOf(CHalvexa& processor)
{
    return { processor.getBank().globals.editLayer & 3, processor.panelPage, processor.getPresetManager().gateMenu };
}

SectionMenuModel buildSectionMenu(PresetManager& manager, int kind, const SectionMenuContext& context)
{
    SectionMenuModel model;
    const auto kindPreset = PresetManager::createPreset(kind);
    if (kindPreset == nullptr)
        return model;
    model.kind = kind;

    // The paste entries count down from pasteToLayerA: editing layer B (1) lists A as -10, C as
    // -12 and D as -13, with B itself left out.
    std::vector<SectionMenuItem> edit { entry("Paste to All Layers", result::pasteToAllLayers) };
    for (int layer = 0; layer < kNumLayers; ++layer)
        if (layer != (context.editLayer & 3))
            edit.push_back(entry(juce::String("Paste to Layer ") + char('A' + layer), result::pasteToLayerA - layer));
    edit.push_back(separator());

    bool defaultSeen = false;
    for (const auto& p : manager.getPresets())
    {
        // Presets are matched by the name of a fresh preset of the kind, not by getKind.
        if (p->getName() != kindPreset->getName())
            continue;
        // Each matching preset, default or not, is recorded before numbering, so numbers stay 1,
        // 2, ... in list order and "Reset" reuses the default's own number.
        model.presets.push_back({ p->file, p->name, p->isDefault });
        const int number = int(model.presets.size());
        if (!p->isDefault)
        {
            model.items.push_back(entry(p->name, number));
            continue;
        }
        // A second default of the kind still takes a number but adds no entries, so only the first
        // builds the Edit block.
        if (defaultSeen)
            continue;
        defaultSeen = true;
        edit.push_back(entry("Reset", number));
        edit.push_back(entry("Save", result::save));
        model.items.push_back(subMenu("Edit", edit));
        // Speed and Repeat are added only after the first default, so a kind with no default gets
        // neither.
        if (showsStepPage(context))
        {
            const uint8_t speed = editedLayer(manager, context).Gate_Speed;
            model.items.push_back(subMenu("Speed", { entry("0.5x", result::speedHalf, speed == kGateSpeedHalf),
                                                     entry("1x", result::speedNormal,
                                                           speed != kGateSpeedDouble && speed != kGateSpeedHalf),
                                                     entry("2x", result::speedDouble, speed == kGateSpeedDouble) }));
            model.items.push_back(subMenu("Repeat", { entry("Each 4", result::repeatEach4),
                                                      entry("Each 8", result::repeatEach8),
                                                      entry("Each 16", result::repeatEach16) }));
        }
        model.items.push_back(separator());
    }
    return model;
}

juce::PopupMenu toPopupMenu(const SectionMenuModel& model)
{
    juce::PopupMenu menu;
    addPopupItems(menu, model.items);
    return menu;
}

SectionMenuOutcome applySectionMenuResult(PresetManager& manager, const SectionMenuModel& model, int chosen,
                                          bool shiftHeld, const SectionMenuContext& context,
                                          std::function<void(bool)> saveDone)
{
    const auto kindPreset = PresetManager::createPreset(model.kind);
    if (kindPreset == nullptr)
        return SectionMenuOutcome::unchanged;
    auto& target = manager.getTarget();
    const int editLayer = context.editLayer & 3;

    if (chosen > 0)
    {
        // A number past the list answers refresh without acting.
        if (size_t(chosen) > model.presets.size())
            return SectionMenuOutcome::refresh;
        AbstractPreset* preset = findListed(manager, model.kind, model.presets[size_t(chosen - 1)]);
        // With Shift held the menu reopens even when the preset is gone or is a default, which is
        // never deleted.
        if (shiftHeld)
        {
            if (preset != nullptr && !preset->isDefault)
                manager.deletePreset(preset);
            return SectionMenuOutcome::reopen;
        }
        // "Reset" arrives here too, since it carries the default preset's number.
        if (preset != nullptr)
            preset->pasteToLayer(target, editLayer);
        return SectionMenuOutcome::refresh;
    }

    switch (chosen)
    {
        case result::save:
            // The fresh kindPreset goes to the save dialog; the outcome is unchanged because the
            // dialog finishes later through saveDone.
            manager.savePreset(*kindPreset, std::move(saveDone));
            return SectionMenuOutcome::unchanged;
        case result::pasteToAllLayers:
            // The loop includes the edited layer itself, which is rewritten from its own XML.
            for (int layer = 0; layer < kNumLayers; ++layer)
                copySectionToLayer(target, *kindPreset, editLayer, layer);
            break;
        case result::speedHalf:
        case result::speedNormal:
        case result::speedDouble:
        {
            const uint8_t speed = chosen == result::speedHalf     ? kGateSpeedHalf
                                  : chosen == result::speedNormal ? kGateSpeedNormal
                                                                  : kGateSpeedDouble;
            target.accessCurrentProgram([&](CProgram& program) { program.layers[editLayer].Gate_Speed = speed; });
            break;
        }
        case result::repeatEach4:
        case result::repeatEach8:
        case result::repeatEach16:
        {
            const int n = chosen == result::repeatEach4 ? 4 : chosen == result::repeatEach8 ? 8 : 16;
            target.accessCurrentProgram([&](CProgram& program) { repeatGateSteps(program, editLayer, context.panelPage, n); });
            break;
        }
        default:
            // Maps -10..-13 to layers 0..3: -12 gives layer 2 (C). A dismissed menu (0) matches
            // nothing here and still reports refresh.
            if (chosen <= result::pasteToLayerA && chosen > result::pasteToLayerA - kNumLayers)
                copySectionToLayer(target, *kindPreset, editLayer, result::pasteToLayerA - chosen);
            break;
    }
    return SectionMenuOutcome::refresh;
}

void showSectionMenu(PresetManager& manager, int kind, const SectionMenuContext& context,
                     juce::Rectangle<int> screenArea, std::function<void(bool)> done)
{
    if (PresetManager::createPreset(kind) == nullptr)
    {
        if (done)
            done(false);
        return;
    }
    manager.scanPresets();
    auto model = std::make_shared<SectionMenuModel>(buildSectionMenu(manager, kind, context));
    // Targets a one-unit strip at the section's top, so the menu opens from that edge at least as
    // wide as the section.
    const auto area = screenArea.withHeight(1);
    // The weak token lets the callback detect that the manager was destroyed while the menu was
    // open.
    std::weak_ptr<bool> token = manager.getLifetimeToken();
    auto* managerPtr = &manager;
    toPopupMenu(*model).showMenuAsync(
            juce::PopupMenu::Options().withTargetScreenArea(area).withMinimumWidth(area.getWidth()),
            [managerPtr, token, model, kind, context, area, done](int chosen) {
                if (token.expired())
                    return;
                const bool shift = juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
                // No saveDone is passed, so a Save chosen here reports done(false) at once.
                const auto outcome = applySectionMenuResult(*managerPtr, *model, chosen, shift, context);
                if (outcome == SectionMenuOutcome::reopen)
                    showSectionMenu(*managerPtr, kind, context, area, done);
                else if (done)
                    done(outcome == SectionMenuOutcome::refresh);
            });
}

void copySectionToLayer(PresetTarget& target, AbstractPreset& preset, int fromLayer, int toLayer)
{
    // Reads the section from fromLayer into XML and loads it into preset, which changes that
    // preset object, before pasting it to toLayer; without XML nothing is copied.
    const auto element = preset.createSettingsXml(target, fromLayer);
    if (element == nullptr)
        return;
    preset.loadFromXml(*element);
    preset.pasteToLayer(target, toLayer);
}

void repeatGateSteps(CProgram& program, int editLayer, int panelPage, int n)
{
    // The guard uses kNumGateSteps for both pages.
    if (n < 1 || n >= kNumGateSteps)
        return;
    auto& layer = program.layers[editLayer & 3];
    // Upwards, so the first n steps repeat over the whole row.
    if (panelPage == kGatePanelPage)
        for (int i = n; i < kNumGateSteps; ++i)
            layer.gate[i] = layer.gate[i - n];
    else if (panelPage == kModSequencerPanelPage)
        for (int i = n; i < kNumModSteps; ++i)
            layer.mod_values[i] = layer.mod_values[i - n];
}
} // namespace halvexa
