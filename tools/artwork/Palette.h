#pragma once
// The colours of the panel: graphite surfaces, light grey print, one blue accent for what is on,
// red for alarms and amber for the second knob needle.

#include <juce_graphics/juce_graphics.h>

namespace artwork::palette
{
inline const juce::Colour panelTop{0xff23272d};
inline const juce::Colour panelBottom{0xff1a1d22};
inline const juce::Colour plate{0xff262a31};
inline const juce::Colour plateEdge{0xff343a43};
inline const juce::Colour recess{0xff111317};
inline const juce::Colour recessEdge{0xff2c3139};
inline const juce::Colour hairline{0xff3a414b};
inline const juce::Colour shadow{0xff08090b};

inline const juce::Colour print{0xffd6dbe2};
inline const juce::Colour printDim{0xff838c98};

inline const juce::Colour accent{0xff3a97f5};
inline const juce::Colour accentBright{0xffa9d3ff};
inline const juce::Colour accentDeep{0xff1f5fa8};
inline const juce::Colour alarm{0xffeb4a3b};
inline const juce::Colour alarmBright{0xffffc4bb};
inline const juce::Colour eco{0xff3fb27a};
inline const juce::Colour needle2{0xffffb446};

inline const juce::Colour knobTop{0xff434a55};
inline const juce::Colour knobBottom{0xff1d2026};
inline const juce::Colour pointer{0xfff4f6f8};

inline const juce::Colour segmentLit{0xff74c2ff};
inline const juce::Colour segmentUnlit{0xff18212b};
inline const juce::Colour displayGlass{0xff0c0f13};
} // namespace artwork::palette
