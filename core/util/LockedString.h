#pragma once
// A string shared by threads: every read takes a copy under a lock and every write replaces the
// value under it, so a reader never sees a string that another thread is freeing. Copies of
// juce::String share their text by reference count, so the lock is held only for that copy.

#include <juce_core/juce_core.h>

#include <mutex>

class LockedString
{
public:
    LockedString() = default;
    LockedString(const LockedString& other) : value(other.get()) {}
    LockedString& operator=(const LockedString& other)
    {
        set(other.get());
        return *this;
    }
    LockedString& operator=(const juce::String& text)
    {
        set(text);
        return *this;
    }

    juce::String get() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return value;
    }
    operator juce::String() const { return get(); }

    void set(const juce::String& text)
    {
        juce::String old;
        {
            const std::lock_guard<std::mutex> guard(mutex);
            old = std::exchange(value, text);
        }
        // The old text is released outside the lock.
    }

    bool operator==(const juce::String& text) const { return get() == text; }
    bool operator!=(const juce::String& text) const { return get() != text; }
    bool operator==(const char* text) const { return get() == text; }

private:
    mutable std::mutex mutex;
    juce::String value;
};

inline std::ostream& operator<<(std::ostream& out, const LockedString& s)
{
    return out << s.get();
}
