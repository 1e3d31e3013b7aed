// Registry access and content loading: a resolved member read and write (what a parameter link does
// every frame), resolving a dotted path, and reading, writing and instantiating a template.
#include <cstdio>

#include "bench/BenchUtil.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/RecordJson.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// A nested record, so that the path "gauge.value" has to pass through one described type into
// another.
struct Gauge {
    float value = 2.5f;
    static void Describe(TypeInfo<Gauge>& t) { t.Field("value", &Gauge::value); }
};

class Meter : public Component {
public:
    Gauge gauge;
    int level = 0;
    std::string label;
    std::vector<int> history;
    // The names given here are the ones used by the paths and by the JSON fields in main.
    static void Describe(TypeInfo<Meter>& t) {
        t.Field("gauge", &Meter::gauge);
        t.Field("level", &Meter::level);
        t.Field("label", &Meter::label);
        t.Field("history", &Meter::history);
    }
};

}  // namespace

int main() {
    Engine engine;
    SceneObject& o = engine.CreateObject("Meter");
    Meter& m = o.AddComponent<Meter>();
    // Refers to m by pointer, so the component must outlive inst; the engine, declared first,
    // keeps it until main ends.
    Instance inst{&m, TypeOf<Meter>()};
    MemberRef src = ResolvePath(inst, "gauge.value");
    MemberRef dstInt = ResolvePath(inst, "level");
    MemberRef dstText = ResolvePath(inst, "label");

    // The baseline for ratio_int: the same float-to-int store written by hand, 2.5 becoming 2.
    // KeepAlive stops the compiler from dropping the unused result.
    double direct = bench::BestNanos(5, 200000, [&] {
        m.level = static_cast<int>(m.gauge.value);
        bench::KeepAlive(m.level);
    });
    // Source and target types differ, so both links time a conversion as well as the access: float
    // to int here, float to text next.
    double toInt = bench::BestNanos(5, 200000, [&] { dstInt.Set(src.Get()); });
    double toText = bench::BestNanos(5, 200000, [&] { dstText.Set(src.Get()); });
    // Timed apart from the links above, which resolve their paths once and then reuse the result.
    double resolve = bench::BestNanos(5, 100000, [&] {
        MemberRef r = ResolvePath(inst, "gauge.value");
        bench::KeepAlive(r);
    });
    std::printf("member_link direct_ns=%.1f float_to_int_ns=%.1f float_to_text_ns=%.1f ratio_int=%.1f\n",
                direct, toInt, toText, toInt / direct);
    std::printf("member_resolve path=gauge.value ns=%.1f\n", resolve);

    // A hundred elements make the array the bulk of the written record.
    m.history.assign(100, 7);
    double record = bench::BestNanos(5, 2000, [&] {
        std::string s = RecordJson::Write(inst);
        bench::KeepAlive(s);
    });
    std::printf("record_json write_100_ints_us=%.2f\n", record / 1000.0);

    // A template of 20 objects with one Meter each, read from JSON and written back.
    TypeRegistry::Global().Add<Meter>();
    AssetLibrary library;
    Json root = {{"name", "Root"}, {"children", Json::array()}};
    // Each part names its component by type, which is why Meter is registered first. The history
    // field is left out of the file.
    for (int i = 0; i < 20; ++i)
        root["children"].push_back(
            {{"name", "Part" + std::to_string(i)},
             {"components",
              {{{"type", "Meter"},
                {"fields", {{"level", i}, {"label", "x"}, {"gauge", {{"value", 0.5}}}}}}}}});
    Json file = {{"kind", "template"}, {"root", root}};
    TemplateRef tmpl;
    // Every read replaces tmpl, and the last result is what the write timing below uses.
    double read = bench::BestNanos(5, 200, [&] { tmpl = library.ReadTemplate(file, "bench"); });
    // Stops here on a failed read, because the write step dereferences tmpl.
    if (!tmpl) {
        std::printf("template_file error=%s\n", library.lastError().ToString().c_str());
        return 1;
    }
    double write = bench::BestNanos(5, 200, [&] {
        auto j = ContentWriter::WriteTemplate(*tmpl, library, nullptr);
        bench::KeepAlive(j);
    });
    // The 21 objects are the root and its 20 parts.
    std::printf("template_json objects=21 read_us=%.1f write_us=%.1f\n", read / 1000.0, write / 1000.0);
    return 0;
}
