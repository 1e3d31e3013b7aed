/*
 * Cuts a mesh in two over several calls, with one background job per submesh. Resume drives it:
 * HandOver reads the triangle list of submesh next_ and starts the job, and a later Resume sees it
 * done and lets TakeBack write both meshes and step next_. The main thread alone touches the
 * meshes; the job sees the lists and the mask. Fail ends the split from either step, and Finish
 * repeats Resume until the end.
 */
#include "engine/render/MeshSplit.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/MeshExtensions.h"

namespace eng {

namespace {

// Adds its own lifetime in milliseconds to the sum, so each return path of Resume after its
// construction is timed.
class MainClock {
public:
    explicit MainClock(double& sum) : sum_(sum), start_(std::chrono::steady_clock::now()) {}
    ~MainClock() {
        sum_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    MainClock(const MainClock&) = delete;
    MainClock& operator=(const MainClock&) = delete;

private:
    double& sum_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// A null mesh counts zero submeshes, so the first Resume finishes at once.
MeshSplit::MeshSplit(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Mesh> copy, std::vector<bool> mask,
                     bool inPlacePartition)
    : mesh_(mesh),
      copy_(std::move(copy)),
      mask_(std::make_shared<const std::vector<bool>>(std::move(mask))),
      subMeshCount_(mesh ? mesh->subMeshCount() : 0),
      inPlace_(inPlacePartition) {}

std::shared_ptr<MeshSplit> MeshSplit::Refused(std::string error) {
    std::shared_ptr<MeshSplit> s(new MeshSplit());
    s->Fail(std::move(error));
    return s;
}

void MeshSplit::Fail(std::string error) {
    state_ = State::Failed;
    error_ = std::move(error);
    copy_.reset();
    Log::Error("Mesh split failed: " + error_);
}

bool MeshSplit::Resume() {
    ENG_ASSERT_MAIN_THREAD();
    if (ended()) return true;
    MainClock clock(mainMs_);
    // With three submeshes and quick jobs, four calls suffice: the first hands over 0, the next
    // two take one back and hand over another, the fourth takes back 2 and finishes.
    if (state_ == State::Waiting) {
        if (!job_->done()) return false;
        TakeBack();
        if (ended()) return true;
    }
    if (next_ >= subMeshCount_) {
        state_ = State::Finished;
        return true;
    }
    HandOver();
    return ended();
}

void MeshSplit::Finish() {
    while (!Resume()) std::this_thread::yield();  // a job takes well under a millisecond
}

void MeshSplit::HandOver() {
    std::shared_ptr<Mesh> mesh = mesh_.lock();
    if (!mesh) return Fail("the mesh was destroyed before its split ended");
    lists_ = std::make_shared<Lists>();
    mesh->GetTriangles(next_, lists_->meshTris);
    lists_->separationTris.reserve(lists_->meshTris.size());
    // The job owns its lists and the mask until it is done; this side does not touch them meanwhile.
    job_ = BackgroundJob::Run([lists = lists_, mask = mask_, inPlace = inPlace_] {
        if (inPlace)
            MeshExtensions::PartitionInPlace(lists->meshTris, lists->separationTris, *mask);
        else
            MeshExtensions::Partition(lists->meshTris, lists->separationTris, *mask);
    });
    state_ = State::Waiting;
}

void MeshSplit::TakeBack() {
    // Moved out so that the split lets go of both on every return below.
    std::shared_ptr<const BackgroundJob::Status> job = std::move(job_);
    std::shared_ptr<Lists> lists = std::move(lists_);
    workerMs_ += job->runMs();
    if (job->failed()) return Fail(job->error());
    std::shared_ptr<Mesh> mesh = mesh_.lock();
    if (!mesh) return Fail("the mesh was destroyed before its split ended");
    if (mesh->subMeshCount() != subMeshCount_ || copy_->subMeshCount() != subMeshCount_)
        return Fail("the mesh's submeshes changed during its split");
    // The copy is written first: if that fails, the mesh still holds this submesh's triangles.
    if (!copy_->SetTriangles(std::move(lists->separationTris), next_, true, 0) ||
        !mesh->SetTriangles(std::move(lists->meshTris), next_, true, 0))
        return Fail("the triangles of submesh " + std::to_string(next_) + " could not be written back");
    ++next_;
    state_ = State::Running;
}

}  // namespace eng
