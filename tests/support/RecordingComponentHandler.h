#pragma once
// A VST3 host's component handler that records what the plug-in tells it: the last value edited
// for each parameter ID with the thread that sent it, how often, and, per thread, every call that
// broke the SDK's rule that performEdit comes between beginEdit and endEdit of the same parameter.

#include "support/Vst3OwnInterface.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RecordingComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    struct Edit
    {
        double value = 0.0;
        std::thread::id thread;
    };

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override
    {
        return queryOwnInterface(static_cast<Steinberg::Vst::IComponentHandler&>(*this),
                                 Steinberg::Vst::IComponentHandler_iid, wanted, object);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::uint32(++references); }
    Steinberg::uint32 PLUGIN_API release() override { return Steinberg::uint32(--references); }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++open[{ std::this_thread::get_id(), id }];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (open[{ std::this_thread::get_id(), id }] <= 0)
                fault("performEdit of parameter " + std::to_string(id) + " outside beginEdit/endEdit");
            edits[id] = { value, std::this_thread::get_id() };
            ++editCount;
        }
        if (afterPerformEdit)
            afterPerformEdit(id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (open[{ std::this_thread::get_id(), id }]-- <= 0)
            fault("endEdit of parameter " + std::to_string(id) + " without beginEdit");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    // Forgets the edits recorded so far (faults stay).
    void clearEdits()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        edits.clear();
        editCount = 0;
    }

    // Edits begun on this thread and not ended.
    int unfinishedEdits(std::thread::id thread)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        int count = 0;
        for (const auto& [where, depth] : open)
            if (where.first == thread)
                count += depth;
        return count;
    }

    // The calls made on this thread that broke the rule.
    std::vector<std::string> faultsOn(std::thread::id thread)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> found;
        for (const auto& [where, what] : faults)
            if (where == thread)
                found.push_back(what);
        return found;
    }

    std::mutex mutex;
    std::map<Steinberg::Vst::ParamID, Edit> edits;
    int editCount = 0;
    std::atomic<int> references { 1 };
    // What the host does once it has taken an edit, on the plug-in's thread (no lock held).
    std::function<void(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)> afterPerformEdit;

private:
    void fault(const std::string& what) { faults.emplace_back(std::this_thread::get_id(), what); }

    // Per thread: edits of one parameter from two threads may overlap.
    std::map<std::pair<std::thread::id, Steinberg::Vst::ParamID>, int> open;
    std::vector<std::pair<std::thread::id, std::string>> faults;
};
