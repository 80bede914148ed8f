/*
 * Shows message boxes, text prompts and file choosers through JUCE's asynchronous AlertWindow and
 * FileChooser, and hands each answer to the caller's callback. The runner owns every open window
 * and chooser in Open, and each callback removes its own entry when it runs. A shared liveness
 * flag, set false by the destructor, lets callbacks that fire after that return without touching
 * Open or calling back. Text prompts tagged with a requester are also tracked, so closeDialogsOf
 * can close them without an answer.
 */
#include "processor/DialogRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace halvexa
{
namespace
{
juce::MessageBoxIconType iconType(DialogIcon icon)
{
    switch (icon)
    {
        case DialogIcon::info: return juce::MessageBoxIconType::InfoIcon;
        case DialogIcon::warning: return juce::MessageBoxIconType::WarningIcon;
        case DialogIcon::question: return juce::MessageBoxIconType::QuestionIcon;
        case DialogIcon::none: break;
    }
    // DialogIcon::none and any value outside the enum give no icon.
    return juce::MessageBoxIconType::NoIcon;
}

int chooserFlags(FileRequest::Mode mode)
{
    using F = juce::FileBrowserComponent;
    switch (mode)
    {
        case FileRequest::Mode::openFile: return F::openMode | F::canSelectFiles;
        case FileRequest::Mode::openFiles: return F::openMode | F::canSelectFiles | F::canSelectMultipleItems;
        case FileRequest::Mode::saveFile: return F::saveMode | F::canSelectFiles | F::warnAboutOverwriting;
        case FileRequest::Mode::openFolder: return F::openMode | F::canSelectDirectories;
    }
    // Reached only for a mode value outside the enum.
    return F::openMode | F::canSelectFiles;
}
} // namespace

// What is open now. A dialog's callback checks the runner's liveness token before it answers, so a
// dialog that outlives its runner closes without calling back.
struct JuceDialogRunner::Open
{
    // Callbacks hold only a weak_ptr to this flag, so they can tell a destroyed runner, or one
    // being destroyed (flag false), from a live one.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<juce::AlertWindow>> windows;
    std::vector<std::unique_ptr<juce::FileChooser>> choosers;
    // Prompts that can be closed by their asker; a closed prompt's answer flag goes false.
    struct Prompt
    {
        juce::AlertWindow* window;
        const void* requester;
        // Shared with the prompt's callback: closeDialogsOf sets it false, so the callback still
        // cleans up but skips done.
        std::shared_ptr<bool> answers;
    };
    std::vector<Prompt> prompts;

    void forgetPrompt(juce::AlertWindow* window)
    {
        for (auto it = prompts.begin(); it != prompts.end(); ++it)
            if (it->window == window)
            {
                prompts.erase(it);
                return;
            }
    }

    template <typename T>
    static void erase(std::vector<std::unique_ptr<T>>& list, T* item)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == item)
            {
                list.erase(it);
                return;
            }
    }
};

JuceDialogRunner::JuceDialogRunner() : open(std::make_unique<Open>()) {}

// The flag goes false before the windows leave their modal state, so any callback this triggers
// returns at once without calling back. Open choosers are not closed here.
JuceDialogRunner::~JuceDialogRunner()
{
    *open->alive = false;
    for (auto& window : open->windows)
        window->exitModalState(0);
}

void JuceDialogRunner::showMessage(const MessageRequest& request, std::function<void(int)> done)
{
    auto buttons = request.buttons.isEmpty() ? juce::StringArray { "OK" } : request.buttons;
    auto window = std::make_unique<juce::AlertWindow>(request.title, request.text, iconType(request.icon));
    for (int i = 0; i < buttons.size(); ++i)
    {
        // Return picks the first button and Escape the last. With {"Save","Discard","Cancel"}
        // Discard has no key; with a single button the first branch wins, so it gets Return.
        const auto key = i == 0 ? juce::KeyPress(juce::KeyPress::returnKey)
                                : (i == buttons.size() - 1 ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress());
        // Ids start at 1 because 0 is the result of a window closed without a button, for example
        // by exitModalState(0). done receives result - 1, so Cancel above gives 2 and a dismissal
        // gives -1.
        window->addButton(buttons[i], i + 1, key);
    }
    auto* raw = window.get();
    // The runner keeps ownership; the window is destroyed when its callback erases it.
    open->windows.push_back(std::move(window));
    std::weak_ptr<bool> alive = open->alive;
    auto* state = open.get();
    raw->enterModalState(true, juce::ModalCallbackFunction::create([alive, state, raw, done](int result) {
                             if (alive.expired() || !*alive.lock())
                                 return;
                             Open::erase(state->windows, raw);
                             if (done)
                                 done(result - 1);
                         }),
                         false);
}

void JuceDialogRunner::askText(const TextRequest& request, std::function<void(bool, juce::String)> done)
{
    auto window = std::make_unique<juce::AlertWindow>(request.title, request.message, juce::MessageBoxIconType::NoIcon);
    window->addTextEditor(request.fieldName, request.initialText, {});
    // Cancel is id 1 and OK is id 2, so only result 2 counts as OK; a dismissal (0) reads as a
    // cancel.
    window->addButton(request.cancelText, 1, juce::KeyPress(juce::KeyPress::escapeKey));
    window->addButton(request.okText, 2, juce::KeyPress(juce::KeyPress::returnKey));
    window->setAlwaysOnTop(true);
    auto* raw = window.get();
    open->windows.push_back(std::move(window));
    std::weak_ptr<bool> alive = open->alive;
    auto* state = open.get();
    const auto field = request.fieldName;
    auto answers = std::make_shared<bool>(true);
    if (request.requester != nullptr)
        open->prompts.push_back({ raw, request.requester, answers });
    raw->enterModalState(true, juce::ModalCallbackFunction::create([alive, state, raw, done, field, answers](int result) {
                             if (alive.expired() || !*alive.lock())
                                 return;
                             // The text is read before the window is erased, because erasing
                             // destroys it.
                             const auto text = raw->getTextEditorContents(field);
                             state->forgetPrompt(raw);
                             Open::erase(state->windows, raw);
                             // The cleanup above also runs for a prompt closed by closeDialogsOf;
                             // only the answer is withheld.
                             if (done && *answers)
                                 done(result == 2, result == 2 ? text : juce::String());
                         }),
                         false);
    if (auto* editor = raw->getTextEditor(field))
        editor->grabKeyboardFocus();
}

void JuceDialogRunner::closeDialogsOf(const void* requester)
{
    // Prompts without a requester are never recorded, so a null requester has nothing to close.
    if (requester == nullptr)
        return;
    for (auto& prompt : open->prompts)
        if (prompt.requester == requester && *prompt.answers)
        {
            *prompt.answers = false;
            prompt.window->exitModalState(0);
        }
}

void JuceDialogRunner::chooseFiles(const FileRequest& request, std::function<void(juce::Array<juce::File>)> done)
{
    auto chooser = std::make_unique<juce::FileChooser>(request.title, request.startFolder, request.patterns);
    auto* raw = chooser.get();
    open->choosers.push_back(std::move(chooser));
    std::weak_ptr<bool> alive = open->alive;
    auto* state = open.get();
    raw->launchAsync(chooserFlags(request.mode), [alive, state, raw, done](const juce::FileChooser& fc) {
        if (alive.expired() || !*alive.lock())
            return;
        auto results = fc.getResults();
        juce::Array<juce::File> files;
        // Empty File entries in the results are dropped, so done never receives a default File.
        for (auto& f : results)
            if (f != juce::File())
                files.add(f);
        // The removal is posted for later because the chooser to erase is the one whose callback
        // is running and whose fc is still in use.
        juce::MessageManager::callAsync([alive, state, raw] {
            if (!alive.expired() && *alive.lock())
                Open::erase(state->choosers, raw);
        });
        if (done)
            done(files);
    });
}
} // namespace halvexa
