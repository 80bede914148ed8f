#pragma once
// Every message box, text prompt and file chooser the program shows goes through this interface.
// Dialogs are asynchronous: a call returns at once and the answer arrives later, on the message
// thread, through the callback (so no nested modal loop ever runs inside a host's callback). The
// program uses the JUCE implementation; tests install a scripted runner that records what would
// be shown and answers it.

#include <juce_core/juce_core.h>

#include <functional>

namespace halvexa
{
enum class DialogIcon
{
    none,
    info,
    warning,
    question
};

struct MessageRequest
{
    DialogIcon icon = DialogIcon::warning;
    juce::String title;
    juce::String text;
    // Buttons left to right; one "OK" when empty. The answer is the index of the button chosen
    // (−1 when the box was dismissed otherwise).
    juce::StringArray buttons;
};

struct TextRequest
{
    juce::String title;
    juce::String message;
    juce::String fieldName;     // the text field's name ("name", "modValueInput", ...)
    juce::String initialText;
    juce::String cancelText = "Cancel";  // Escape
    juce::String okText = "OK";          // Return
    // Who asked: closeDialogsOf closes this prompt when its asker goes away.
    const void* requester = nullptr;
};

struct FileRequest
{
    enum class Mode
    {
        openFile,
        openFiles,     // several at once
        saveFile,
        openFolder
    };
    Mode mode = Mode::openFile;
    juce::String title;
    juce::File startFolder;
    juce::String patterns;      // "*.fxp;*.fxb"
};

class DialogRunner
{
public:
    virtual ~DialogRunner() = default;

    virtual void showMessage(const MessageRequest& request, std::function<void(int button)> done = {}) = 0;
    // done(true, text) for the OK button, done(false, {}) for Cancel or Escape.
    virtual void askText(const TextRequest& request, std::function<void(bool ok, juce::String text)> done) = 0;
    // The chosen files; empty when the chooser was cancelled.
    virtual void chooseFiles(const FileRequest& request, std::function<void(juce::Array<juce::File>)> done) = 0;
    // Closes the open prompts asked for by requester without calling their callbacks.
    virtual void closeDialogsOf(const void* /*requester*/) {}
};

// The JUCE dialogs (AlertWindow, FileChooser), each launched asynchronously. Callbacks of dialogs
// still open when the runner is destroyed are never called.
class JuceDialogRunner : public DialogRunner
{
public:
    JuceDialogRunner();
    ~JuceDialogRunner() override;

    void showMessage(const MessageRequest& request, std::function<void(int button)> done = {}) override;
    void askText(const TextRequest& request, std::function<void(bool ok, juce::String text)> done) override;
    void chooseFiles(const FileRequest& request, std::function<void(juce::Array<juce::File>)> done) override;
    void closeDialogsOf(const void* requester) override;

private:
    struct Open;
    std::unique_ptr<Open> open;
};
} // namespace halvexa
