#pragma once

#include "sdk/tessellan_sdk.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace tess {

// Owns one reference to a counted string and drops it on destruction. Copies
// share the text by taking another reference; the text itself never changes.
class CountedString final
{
public:
    CountedString() = default;
    explicit CountedString(std::string_view utf8) : m_text(create(utf8)) {}

    // Takes over a reference someone else took (a lookup's result, tess_str_new()).
    static CountedString adopt(const char *s)
    {
        CountedString result;
        result.m_text = s;
        return result;
    }
    // Takes a reference of its own to a string owned elsewhere (a slot of a record).
    static CountedString share(const char *s) { return adopt(tess_str_addref(s)); }

    CountedString(const CountedString &other) : m_text(tess_str_addref(other.m_text)) {}
    CountedString(CountedString &&other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    CountedString &operator=(const CountedString &other)
    {
        tess_str_assign(&m_text, other.m_text);
        return *this;
    }
    CountedString &operator=(CountedString &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_text, nullptr));
        return *this;
    }
    ~CountedString() { tess_str_release(m_text); }

    // The counted string itself, null when empty; ownership stays here.
    const char *get() const { return m_text; }
    // Zero-terminated text, "" when empty.
    const char *c_str() const { return tess_str_text(m_text); }
    std::string_view view() const
    {
        return {tess_str_text(m_text), static_cast<std::size_t>(tess_str_length(m_text))};
    }
    int size() const { return tess_str_length(m_text); }
    bool isEmpty() const { return m_text == nullptr; }

    // Hands the reference to the caller, who must release it; this becomes empty.
    const char *take() { return std::exchange(m_text, nullptr); }
    // Drops the current text and takes over `s`'s reference.
    void reset(const char *s = nullptr) { tess_str_release(std::exchange(m_text, s)); }
    // Empties this and returns its variable, for an export that stores a result into it.
    const char **receive()
    {
        reset();
        return &m_text;
    }

    friend bool operator==(const CountedString &a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CountedString &a, const CountedString &b)
    {
        return a.view() == b.view();
    }

private:
    static const char *create(std::string_view utf8)
    {
        if (utf8.size() > static_cast<std::size_t>(INT32_MAX))
            throw std::length_error("text too long for a counted string");
        return tess_str_new(utf8.data(), static_cast<int32_t>(utf8.size()));
    }

    const char *m_text = nullptr;
};

} // namespace tess
