// Selecting a PAD program whose set is not cached yet, with the editor open: the program change
// returns at once, the editor shows the render's progress over its panel (no window of its own),
// and the overlay goes once the set is in.
#include "EditorRig.h"
#include "editor/PadProgressOverlay.h"
#include "support/MessageLoopWait.h"
#include "waves/pad/PadGenerator.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kPadOrganProgram = 16;

// A point inside the overlay's box, left of its text and bar, as the editor draws it.
juce::Colour overlayBoxPixel(CHalvexaEditor& editor, const juce::Component& overlay)
{
    const auto image = editortest::snapshot(editor, 1.0f);
    return image.getPixelAt(overlay.getX() + overlay.getHeight() / 14, overlay.getBounds().getCentreY());
}
} // namespace

TEST(EditorPadProgress, APadRenderShowsInsideTheEditor)
{
    editortest::Rig rig;
    auto& editor = *rig.editor;
    const auto& overlay = editor.getPadProgress();
    EXPECT_FALSE(overlay.isVisible());
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();
    ASSERT_EQ(rig.synth->getProgramName(kPadOrganProgram), "PAD Organ");

    rig.synth->setCurrentProgram(kPadOrganProgram);
    ASSERT_TRUE(padGenerationProgress().has_value()) << "the program change waited for the render";

    // The editor's timer brings the overlay up while the render runs (seconds, many of its ticks).
    bool shown = false;
    const bool rendered = runMessagesUntil([&] {
        if (!padGenerationProgress().has_value())
            return true;
        if (overlay.isVisible() && padGenerationProgress().has_value())
        {
            shown = true;
            EXPECT_EQ(overlay.getParentComponent(), &editor);
            EXPECT_TRUE(editor.getLocalBounds().contains(overlay.getBounds()));
            EXPECT_LE(overlay.getBounds().getCentre().getDistanceFrom(editor.getLocalBounds().getCentre()), 1);
            // The box darkens what lies under it.
            EXPECT_LE(overlayBoxPixel(editor, overlay).getBrightness(), 0.21f) << "the overlay is not drawn";
        }
        EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore) << "a window was opened";
        return false;
    });
    ASSERT_TRUE(rendered) << "the render never ended";
    EXPECT_TRUE(shown);

    rig.synth->waitForWaveLoads();
    EXPECT_TRUE(runMessagesUntil([&] { return !overlay.isVisible(); })) << "the overlay stayed";
    ASSERT_NE(rig.synth->getWaveLoader(0).getWaveSet(), nullptr);
    EXPECT_FALSE(rig.synth->getWaveLoader(0).getWaveSet()->waves.empty());
}
