// Mesh splitting for severed limbs: the main thread's share of a split (the copy, the checks, reading
// and writing the triangle lists) against the background thread's triangle sorting, for the linear
// partition and for the in-place one it replaces. Prints
//   split tris=<n> main_ms=<x> worker_ms=<y>
//   split_inplace tris=<n> main_ms=<x> worker_ms=<y>
// with the median of several splits of a grid mesh with every vertex attribute a body has, half
// of whose triangles move.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/render/MeshExtensions.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<eng::Mesh> Grid(int triangles, std::vector<bool>& mask) {
    const int quads = triangles / 2;
    const int cols = 100;
    const int rows = (quads + cols - 1) / cols;
    const int w = cols + 1;
    std::vector<eng::Vec3> p, n;
    std::vector<eng::Vec2> uv;
    std::vector<eng::BoneWeight> bw;
    std::vector<eng::Tangent> tg;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            p.push_back({static_cast<float>(c), static_cast<float>(r), 0});
            n.push_back({0, 0, -1});
            uv.push_back({static_cast<float>(c) / cols, static_cast<float>(r) / static_cast<float>(rows)});
            bw.push_back(eng::BoneWeight::Single(c < cols / 2 ? 0 : 1));
            tg.push_back({{1, 0, 0}, 1});
        }
    }
    std::vector<uint16_t> idx;
    for (int q = 0; q < quads; ++q) {
        const int r = q / cols, c = q % cols;
        const auto a = static_cast<uint16_t>(r * w + c), b = static_cast<uint16_t>(a + 1);
        const auto d = static_cast<uint16_t>(a + w), e = static_cast<uint16_t>(d + 1);
        idx.insert(idx.end(), {a, d, b, b, d, e});
    }
    auto m = std::make_shared<eng::Mesh>("Grid");
    m->setPositions(p);
    m->setNormals(n);
    m->setUvs(uv);
    m->setBoneWeights(bw);
    m->setTangents(tg);
    m->setBindPoses({eng::Mat4::Identity(), eng::Mat4::Identity()});
    m->setSubMeshCount(1);
    m->SetTriangles(idx, 0);
    mask.assign(p.size(), false);
    for (size_t v = 0; v < p.size(); ++v)
        mask[v] = (v % static_cast<size_t>(w)) <= static_cast<size_t>(cols / 2);
    return m;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void Measure(const char* name, int triangles, bool inPlace) {
    std::vector<double> mainMs, workerMs;
    for (int run = 0; run < 9; ++run) {
        std::vector<bool> mask;
        std::shared_ptr<eng::Mesh> mesh = Grid(triangles, mask);
        double onMain = 0;
        Clock::time_point t0 = Clock::now();
        std::shared_ptr<eng::MeshSplit> split = eng::MeshExtensions::SimpleSplit(mesh, mask, inPlace);
        onMain += Ms(t0, Clock::now());
        for (;;) {
            // One resumption per "frame"; the frame's other work is the sleep.
            t0 = Clock::now();
            const bool ended = split->Resume();
            onMain += Ms(t0, Clock::now());
            if (ended) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (split->state() != eng::MeshSplit::State::Finished) {
            std::printf("%s tris=%d failed\n", name, triangles);
            return;
        }
        bench::KeepAlive(split->result());
        mainMs.push_back(onMain);
        workerMs.push_back(split->workerMs());
    }
    std::sort(mainMs.begin(), mainMs.end());
    std::sort(workerMs.begin(), workerMs.end());
    std::printf("%s tris=%d main_ms=%.3f worker_ms=%.3f\n", name, triangles, mainMs[mainMs.size() / 2],
                workerMs[workerMs.size() / 2]);
}

}  // namespace

int main() {
    for (int tris : {10000, 50000}) {
        Measure("split", tris, false);
        Measure("split_inplace", tris, true);
    }
    return 0;
}
