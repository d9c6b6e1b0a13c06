#pragma once
// Hands web addresses to the desktop's URL handler. The program starts with an
// argument vector ({"xdg-open", url}), never through a shell, so nothing in
// an address can become a command. Its output goes to /dev/null; it runs in
// its own process group (Ctrl-C on the game leaves the browser alone).
// Children that have ended are reaped without waiting, at every Open and
// Reap; those still running when the launcher goes are waited for on a
// thread of their own, so none is left a zombie.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class UrlLauncher {
public:
    /// `program` is looked up on PATH ("xdg-open"; tests give a harmless stand-in).
    explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    /// What the program is started with for `url`: its name, then the address as one argument.
    std::vector<std::string> Arguments(const std::string& url) const;
    /// Starts the program for `url` without waiting for it; false (logged, never fatal) when
    /// it could not be started.
    bool Open(const std::string& url);
    /// Reaps the children that have ended; returns how many still run.
    int Reap();

    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::vector<pid_t> children_;
};
