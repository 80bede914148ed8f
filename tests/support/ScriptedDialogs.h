#pragma once
// A DialogRunner for tests: records every dialog that would be shown and answers it from a script
// (or with the default answer: the first button, OK with the initial text, no files).

#include "processor/DialogRunner.h"

#include <deque>
#include <utility>
#include <vector>

// The next scripted answer, taken off the queue; `fallback` once the script has run out.
template <typename Answer>
Answer nextAnswer(std::deque<Answer>& script, Answer fallback)
{
    if (script.empty())
        return fallback;
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

class ScriptedDialogs : public halvexa::DialogRunner
{
public:
    std::vector<halvexa::MessageRequest> messages;
    std::vector<halvexa::TextRequest> prompts;
    std::vector<halvexa::FileRequest> fileRequests;

    // Answers taken in order; when a queue is empty the default answer is given.
    std::deque<int> buttonAnswers;
    std::deque<std::pair<bool, juce::String>> textAnswers;
    std::deque<juce::Array<juce::File>> fileAnswers;

    void showMessage(const halvexa::MessageRequest& request, std::function<void(int)> done = {}) override
    {
        messages.push_back(request);
        const int answer = nextAnswer(buttonAnswers, 0);
        if (done)
            done(answer);
    }

    void askText(const halvexa::TextRequest& request, std::function<void(bool, juce::String)> done) override
    {
        prompts.push_back(request);
        const auto answer = nextAnswer(textAnswers, std::pair<bool, juce::String> { true, request.initialText });
        if (done)
            done(answer.first, answer.second);
    }

    void chooseFiles(const halvexa::FileRequest& request, std::function<void(juce::Array<juce::File>)> done) override
    {
        fileRequests.push_back(request);
        const auto answer = nextAnswer(fileAnswers, juce::Array<juce::File> {});
        if (done)
            done(answer);
    }
};
