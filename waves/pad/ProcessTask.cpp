// The progress window of a PAD generation. The window only watches: the rendering runs on the pool
// whether or not the window ever appears, and no modal loop is entered.
#include "waves/pad/PadProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class ProcessTask final : public juce::ThreadWithProgressWindow
{
public:
    explicit ProcessTask(std::shared_ptr<PadGeneration> generationToWatch)
        : juce::ThreadWithProgressWindow("Generating PAD Waveforms", true, false),
          generation(std::move(generationToWatch))
    {
    }

    void run() override
    {
        while (!generation->finished.wait(100))
        {
            if (threadShouldExit())
                return;
            setProgress(generation->progress);
        }
        setProgress(1.0);
    }

    // Launched with launchThread, the window owns itself.
    void threadComplete(bool) override { delete this; }

private:
    std::shared_ptr<PadGeneration> generation;
};

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

void launchPadProgressWindow(const std::shared_ptr<PadGeneration>& generation)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    juce::MessageManager::callAsync([generation] {
        if (!generation->finished.wait(0) && hasDisplay())
            (new ProcessTask(generation))->launchThread();
    });
}
