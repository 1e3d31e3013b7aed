#include "runtime/ProcessPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace rt {

namespace {

// Starts one command; the child's pid, or -1 with `error`.
pid_t Spawn(const ChildCommand& command, std::string& error) {
    if (command.args.empty()) {
        error = "empty command";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!command.stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, command.stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.reserve(command.args.size() + 1);
    for (const std::string& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + command.args[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

}  // namespace

int ProcessPool::Run(const std::vector<ChildCommand>& commands,
                     const std::function<void(size_t, const ChildEnd&)>& onEnd,
                     const std::function<bool()>& shouldStop) {
    std::map<pid_t, size_t> running;
    size_t next = 0;
    int ran = 0;
    bool stopped = false;
    while (next < commands.size() || !running.empty()) {
        if (!stopped && shouldStop && shouldStop()) {
            // A signal sent to this process alone (not to its terminal's group) reaches the children
            // too, so they end their runs now instead of at their natural end.
            stopped = true;
            for (const auto& [pid, index] : running) kill(pid, SIGTERM);
        }
        while (!stopped && next < commands.size() && static_cast<int>(running.size()) < jobs_) {
            ChildEnd end;
            const pid_t pid = Spawn(commands[next], end.spawnError);
            if (pid < 0) {
                onEnd(next++, end);
                continue;
            }
            running.emplace(pid, next++);
        }
        if (running.empty()) break;
        // Polled, so a stop request is seen while the children still run (the signal handlers restart
        // a blocking wait).
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;  // no children left that this pool knows of
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        ChildEnd end;
        end.started = true;
        end.exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                               : -1;
        const size_t index = it->second;
        running.erase(it);
        ++ran;
        onEnd(index, end);
    }
    for (; next < commands.size(); ++next) onEnd(next, ChildEnd{});
    return ran;
}

}  // namespace rt
