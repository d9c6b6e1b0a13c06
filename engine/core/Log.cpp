/*
 * Hands each line to every live capture, then prints it to stderr if the echo settings let it
 * through. Info, Warning and Error all go through Write, so captures and echo see the same text.
 * Captures add themselves to a shared list of raw pointers when built and leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
LogLevel echoLevel = LogLevel::Warning;
bool echoEnabled = true;
std::vector<LogCapture*>& Captures() {
    // Built on first use, so a capture made during static initialization already finds the list.
    static std::vector<LogCapture*> captures;
    return captures;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    // Levels compare in enum order: at Warning, errors pass and Info does not. The text is printed
    // by length because a string_view need not end in a null.
    if (echoEnabled && level >= echoLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetEchoLevel(LogLevel level) { echoLevel = level; }
void Log::SetEchoEnabled(bool on) { echoEnabled = on; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removes by address rather than from the end, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
