#pragma once
// A DialogRunner for tests: records every dialog that would be shown and answers it from a script
// (or with the default answer: the first button, OK with the initial text, no files).

#include "controls/DialogRunner.h"

#include <deque>
#include <vector>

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
        int answer = 0;
        if (!buttonAnswers.empty())
        {
            answer = buttonAnswers.front();
            buttonAnswers.pop_front();
        }
        if (done)
            done(answer);
    }

    void askText(const halvexa::TextRequest& request, std::function<void(bool, juce::String)> done) override
    {
        prompts.push_back(request);
        std::pair<bool, juce::String> answer { true, request.initialText };
        if (!textAnswers.empty())
        {
            answer = textAnswers.front();
            textAnswers.pop_front();
        }
        if (done)
            done(answer.first, answer.second);
    }

    void chooseFiles(const halvexa::FileRequest& request, std::function<void(juce::Array<juce::File>)> done) override
    {
        fileRequests.push_back(request);
        juce::Array<juce::File> answer;
        if (!fileAnswers.empty())
        {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }
        if (done)
            done(answer);
    }
};
