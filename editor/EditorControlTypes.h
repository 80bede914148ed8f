/*
 * Maps each ControlKind to the widget class that represents it, so layout code can name a widget's
 * type from its kind at compile time. Each kind gets its own full specialization of ControlClass,
 * and each one carries a `type` alias. ControlType<kind> reads that alias. A kind with no
 * specialization cannot be used with ControlType, because the primary template has no definition.
 */
#pragma once
// The widget class behind each control kind of the layout table.

#include "controls/HalvexaAfterTouchSenseKnob.h"
#include "controls/HalvexaBigNumbersComponent.h"
#include "controls/HalvexaGateComponent.h"
#include "controls/HalvexaHorizontalButton.h"
#include "controls/HalvexaHorizontalHighlightButton.h"
#include "controls/HalvexaImageKnob.h"
#include "controls/HalvexaLedButton.h"
#include "controls/HalvexaLookAndFeel.h"
#include "controls/HalvexaModWheelKnob.h"
#include "controls/HalvexaNoteTextComponent.h"
#include "controls/HalvexaPadButton.h"
#include "controls/HalvexaPitchWheelKnob.h"
#include "controls/HalvexaStaticImageComponent.h"
#include "controls/HalvexaStaticTextComponent.h"
#include "controls/HalvexaTransparentButton.h"
#include "controls/HalvexaTutorialComponent.h"
#include "controls/HalvexaVerticalButton.h"
#include "controls/HalvexaVolatileTextComponent.h"
#include "editor/EditorLayout.h"

namespace halvexa::layout
{
// Declared but never defined, so ControlType on an unmapped kind is a compile error rather than a
// silent default.
template <ControlKind kind>
struct ControlClass;

// Emits one full specialization per use; it is undefined right after the list so the short name
// does not reach files that include this header.
#define HALVEXA_CONTROL_CLASS(kind, Class) \
    template <>                            \
    struct ControlClass<ControlKind::kind> \
    {                                      \
        using type = Class;                \
    };
// Not every mapping follows from the kind's name: ParameterKnob uses the aftertouch-sense knob,
// LayerButton the highlight button, ClickArea the transparent button, and StepEditor the gate
// component.
HALVEXA_CONTROL_CLASS(ImageKnob, HalvexaImageKnob)
HALVEXA_CONTROL_CLASS(ModWheel, HalvexaModWheelKnob)
HALVEXA_CONTROL_CLASS(PitchWheel, HalvexaPitchWheelKnob)
HALVEXA_CONTROL_CLASS(ParameterKnob, HalvexaAfterTouchSenseKnob)
HALVEXA_CONTROL_CLASS(Led, HalvexaLedButton)
HALVEXA_CONTROL_CLASS(HorizontalButton, HalvexaHorizontalButton)
HALVEXA_CONTROL_CLASS(VerticalButton, HalvexaVerticalButton)
HALVEXA_CONTROL_CLASS(LayerButton, HalvexaHorizontalHighlightButton)
HALVEXA_CONTROL_CLASS(PadButton, HalvexaPadButton)
HALVEXA_CONTROL_CLASS(ClickArea, HalvexaTransparentButton)
HALVEXA_CONTROL_CLASS(StaticImage, HalvexaStaticImageComponent)
HALVEXA_CONTROL_CLASS(StaticText, HalvexaStaticTextComponent)
HALVEXA_CONTROL_CLASS(NoteText, HalvexaNoteTextComponent)
HALVEXA_CONTROL_CLASS(Readout, HalvexaVolatileTextComponent)
HALVEXA_CONTROL_CLASS(BigNumbers, HalvexaBigNumbersComponent)
HALVEXA_CONTROL_CLASS(StepEditor, HalvexaGateComponent)
HALVEXA_CONTROL_CLASS(Tutorial, HalvexaTutorialComponent)
#undef HALVEXA_CONTROL_CLASS

template <ControlKind kind>
using ControlType = typename ControlClass<kind>::type;
} // namespace halvexa::layout
