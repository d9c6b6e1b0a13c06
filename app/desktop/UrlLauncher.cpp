/*
 * Starts an external program for each address and keeps the process ids still to be collected in
 * children_. Open first clears ended children through Reap, then spawns the program and records
 * its id. The destructor reaps once more and gives each remaining child a detached thread that
 * blocks in waitpid.
 */
#include "app/desktop/UrlLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

UrlLauncher::~UrlLauncher() {
    Reap();
    // A browser started in the foreground may run for long: wait for it aside, not here.
    for (const pid_t pid : children_)
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
}

std::vector<std::string> UrlLauncher::Arguments(const std::string& url) const { return {program_, url}; }

bool UrlLauncher::Open(const std::string& url) {
    Reap();
    std::vector<std::string> args = Arguments(url);
    std::vector<char*> argv;
    // These pointers lead into args, which must stay alive and unchanged until the spawn; a null
    // pointer ends the vector.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    // An empty mask keeps the child from inheriting signals blocked in the calling thread.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        Log::Warning("desktop: could not start " + program_ + " to open a web address: " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

int UrlLauncher::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running, so the id stays; ECHILD means there is no such child
        // left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
    return static_cast<int>(children_.size());
}
