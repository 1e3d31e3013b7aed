// A split of a mesh by a vertex selection in progress: every triangle whose three corners are all
// selected moves out of the mesh into a copy of it, one submesh after another. The copy is made, and
// each submesh's triangle list read and written, on the main thread; the sorting of one submesh's
// triangles runs as a BackgroundJob meanwhile, on lists handed over whole and taken back only once
// the job is done (no locks, nothing shared while it runs).
//
// States: Running (the next submesh is to be handed over), Waiting (a job is out), Finished (result()
// holds the separated mesh) and Failed (error() says why). Resume(), called on the main thread (a
// timed sequence calls it once a frame and Finish() once the cut is due), takes back a finished job, writes
// both meshes and hands over the next submesh; it returns true once the split has ended either way. Made by
// MeshExtensions::SimpleSplit, which checks the mesh and the selection before anything is copied.
//
// The split holds the mesh it cuts only weakly: when every owner lets go of it (its body was
// destroyed) the next Resume ends the split as failed and writes nothing more. The copy belongs to
// the split until it finishes. Main-thread and worker times are summed for measurements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshSplit {
public:
    enum class State { Running, Waiting, Finished, Failed };

    // A split of `mesh` into `copy` (a full copy of it) by `mask`, ready to hand over submesh 0.
    MeshSplit(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Mesh> copy, std::vector<bool> mask,
              bool inPlacePartition = false);
    // A split that has already failed (refused input), with one log line.
    static std::shared_ptr<MeshSplit> Refused(std::string error);

    State state() const { return state_; }
    bool ended() const { return state_ == State::Finished || state_ == State::Failed; }
    const std::string& error() const { return error_; }
    // The separated mesh, once Finished (null otherwise).
    std::shared_ptr<Mesh> result() const { return state_ == State::Finished ? copy_ : nullptr; }

    // Main thread: advances as far as it can without waiting; true once ended.
    bool Resume();
    // Main thread: advances to the end, waiting for each job. A cut that is due completes on that
    // very frame whatever the background thread's speed, so seeded runs play out the same.
    void Finish();

    // Time spent on the main thread in the split's own steps, and by its jobs on the worker.
    double mainThreadMs() const { return mainMs_; }
    double workerMs() const { return workerMs_; }

private:
    MeshSplit() = default;
    struct Lists {
        std::vector<uint16_t> meshTris;
        std::vector<uint16_t> separationTris;
    };

    void HandOver();  // reads submesh next_ and starts its job
    void TakeBack();  // writes submesh next_ from the finished job
    void Fail(std::string error);

    std::weak_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> copy_;
    std::shared_ptr<const std::vector<bool>> mask_;
    std::shared_ptr<Lists> lists_;
    std::shared_ptr<const BackgroundJob::Status> job_;
    int next_ = 0;
    int subMeshCount_ = 0;
    bool inPlace_ = false;
    State state_ = State::Running;
    std::string error_;
    double mainMs_ = 0;
    double workerMs_ = 0;
};

}  // namespace eng
