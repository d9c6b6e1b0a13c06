#pragma once
// The engine log: plain lines at three levels. Every line goes to the
// installed echo (stderr by default) and to any live LogCapture, so tests
// can assert exact texts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Lines at or above this level are echoed to stderr (default: Warning).
    static void SetEchoLevel(LogLevel level);
    /// Stops echoing altogether (captures still see every line).
    static void SetEchoEnabled(bool on);
};

/// Records every log line written while it lives (captures nest).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Texts only, in order.
    std::vector<std::string> Texts() const;
    /// True when some line's text equals `text` exactly.
    bool Contains(std::string_view text) const;
    /// True when some line of `level` equals `text` exactly.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};
