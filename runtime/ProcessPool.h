// Runs a list of commands as child processes, at most `jobs` at a time, and reports each one's end.
//
// A command is an argument vector (no shell: nothing in an argument is ever interpreted; a program
// name without a slash is looked up on PATH); its standard input and output are /dev/null and its
// standard error goes to the file the command names, so a failed run can be explained. Commands
// start in list order. `shouldStop` is asked between starts and child ends: once it says yes no
// command starts any more, the running ones are sent SIGTERM and waited for, and the rest are
// reported as not run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

struct ChildCommand {
    std::vector<std::string> args;  // args[0] is the program's path
    std::string stderrPath;         // empty: the parent's standard error
};

struct ChildEnd {
    bool started = false;  // false: could not start (spawnError says why) or not run after a stop
    int exitStatus = -1;   // the child's exit status; 128 + n when signal n ended it
    std::string spawnError;
};

class ProcessPool {
public:
    explicit ProcessPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    // Runs every command; `onEnd(index, end)` is called in the parent as each one ends, in the order
    // they end. Returns how many were run (started and ended).
    int Run(const std::vector<ChildCommand>& commands,
            const std::function<void(size_t, const ChildEnd&)>& onEnd,
            const std::function<bool()>& shouldStop = {});

    int jobs() const { return jobs_; }

private:
    int jobs_;
};

}  // namespace rt
