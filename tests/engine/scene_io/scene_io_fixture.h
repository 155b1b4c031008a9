/*
 * Supplies the component types, asset kinds and helpers that scene loading tests share.
 * registerTestTypes makes the types known by name, after which JSON text can create a Probe, fill
 * its reflected fields and connect it to Marker, Receiver or other objects. Loaded values are read
 * back from Probe's public members, and method calls from Receiver's log. TempAssets gives a test
 * a private folder to write files into, and anyLineHas with joined turn captured messages into
 * checks and readable failure output.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/core_components.h"

// Component classes that cover every field kind a scene file can hold.
namespace sceneio_test {

using namespace engine;

// The values have a gap and a negative number, so the position of an enumerator cannot pass for
// its value: Run is second in the list but must arrive as 3.
enum class Mode { Idle = 0, Run = 3, Back = -2 };

// A "testsprite" asset is a text file; its text is the content.
class TestSprite : public Asset {
public:
    static constexpr const char* kind = "testsprite";
    // The parameter text hides the member of the same name, so the initializer moves from the
    // argument into the member.
    TestSprite(std::string path, std::string text) : Asset(std::move(path)), text(std::move(text)) {}
    std::string text;
};

// An asset kind registered by no module.
class Orphan : public Asset {
public:
    static constexpr const char* kind = "orphan";
    using Asset::Asset;
};

// Each method appends its name and argument to calls, so a test can check which methods ran, in
// which order and with which converted values.
class Receiver : public Component {
public:
    std::vector<std::string> calls;
    // A plain pointer that does not own the object. It is null before the first SetTarget and also
    // after a SetTarget with null; calls tells the two apart.
    GameObject* lastObject = nullptr;

    void Ping() { calls.push_back("Ping"); }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 1.5f is logged as "SetSpeed 1.500000".
    void SetSpeed(float v) { calls.push_back("SetSpeed " + std::to_string(v)); }
    void SetFlag(bool v) { calls.push_back(std::string("SetFlag ") + (v ? "true" : "false")); }
    void SetLabel(std::string v) { calls.push_back("SetLabel " + v); }
    void SetTarget(GameObject* o) {
        lastObject = o;
        calls.push_back("SetTarget " + (o ? o->name() : std::string("null")));
    }

    // The strings are the names a method is found by at run time; a new method needs an entry here
    // before it can be called by name.
    static void reflect(Reflector<Receiver>& r) {
        r.method("Ping", &Receiver::Ping)
            .method("SetCount", &Receiver::SetCount)
            .method("SetSpeed", &Receiver::SetSpeed)
            .method("SetFlag", &Receiver::SetFlag)
            .method("SetLabel", &Receiver::SetLabel)
            .method("SetTarget", &Receiver::SetTarget);
    }
};

class Marker : public Component {
public:
    int value = 0;
    static void reflect(Reflector<Marker>& r) { r.field("value", &Marker::value); }
};

// Count and speed start at -1 and label at "unset", so a field the loader never wrote can be told
// from one loaded as 0 or as an empty string.
class Probe : public Component {
public:
    int count = -1;
    float speed = -1;
    bool flag = false;
    std::string label = "unset";
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Color tint;
    Mode mode = Mode::Idle;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> labels;
    std::vector<Vec3> points;
    std::vector<Color> tints;
    std::vector<Mode> modes;
    std::vector<Ref<GameObject>> others;
    std::vector<Ref<Marker>> markers;
    std::vector<std::shared_ptr<TestSprite>> sprites;
    Ref<GameObject> other;
    Ref<Marker> marker;
    Ref<Receiver> receiver;
    Ref<Transform> anchor;
    SceneEvent onFire;
    std::shared_ptr<TestSprite> sprite;
    std::shared_ptr<Orphan> orphan;
    bool awoke = false;
    // Inline lets the header define the static once for a whole program. Nothing here resets it,
    // so a test that counts has to set it to 0 first.
    static inline int woken = 0; // over all probes

    void awake() override {
        awoke = true;
        ++woken;
    }

    // A member missing from this list cannot be set by name. awoke and woken are left out because
    // they record awake() and are not scene data.
    static void reflect(Reflector<Probe>& r) {
        r.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("v2", &Probe::v2)
            .field("v3", &Probe::v3)
            .field("v4", &Probe::v4)
            .field("tint", &Probe::tint)
            .field("mode", &Probe::mode)
            .field("ints", &Probe::ints)
            .field("floats", &Probe::floats)
            .field("labels", &Probe::labels)
            .field("points", &Probe::points)
            .field("tints", &Probe::tints)
            .field("modes", &Probe::modes)
            .field("others", &Probe::others)
            .field("markers", &Probe::markers)
            .field("sprites", &Probe::sprites)
            .field("other", &Probe::other)
            .field("marker", &Probe::marker)
            .field("receiver", &Probe::receiver)
            .field("anchor", &Probe::anchor)
            .field("onFire", &Probe::onFire)
            .field("sprite", &Probe::sprite)
            .field("orphan", &Probe::orphan);
    }
};

// A transform class with a field of its own, like a UI rect.
class PanelTransform : public Transform {
public:
    Vec2 size{0, 0};
    // Only size is named here; the list says nothing about the fields of Transform itself.
    static void reflect(Reflector<PanelTransform>& r) { r.field("size", &PanelTransform::size); }
};

// Runs before each test that uses it in SetUp, so it has to stay repeatable within one process.
inline void registerTestTypes() {
    registerCoreComponents();
    auto& reg = ComponentRegistry::instance();
    reg.add<Receiver>("Receiver");
    reg.add<Marker>("Marker");
    reg.add<Probe>("Probe");
    reg.add<PanelTransform>("PanelTransform");
    // The loader reports failure by filling error and returning null; on success error stays
    // untouched.
    AssetLibrary::registerKind(TestSprite::kind, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole content must match, so "corrupt" followed by a newline still loads as an
        // ordinary sprite. This gives tests a file that exists but cannot be loaded.
        if (text == "corrupt") {
            error = "not a sprite";
            return nullptr;
        }
        // Keeps the file name alone as the asset's path: sprites/s.txt becomes "s.txt".
        return std::make_shared<TestSprite>(file.filename().string(), text);
    });
}

// The checked-in fixture assets folder.
inline std::filesystem::path fixtureAssets() {
    return std::filesystem::path(COACHLINE_SOURCE_DIR) / "tests/engine/scene_io/assets";
}

// A fresh assets folder under the system temp folder, removed at the end.
class TempAssets {
public:
    TempAssets() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "coachline-sceneio-XXXXXX").string();
        // A throw here leaves the object unconstructed, so the destructor does not run and there
        // is no folder to remove.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
        path_ = pattern;
    }
    ~TempAssets() {
        std::error_code ec;
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, and too early for the object still using
    // it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates missing parent folders and replaces an existing file. The stream is a temporary,
    // closed at the end of its statement, so the text can be read as soon as this returns.
    void write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path path_;
};

// The fragments must occur in one and the same line, but in any order. An empty list of lines
// gives false.
inline bool anyLineHas(const std::vector<std::string>& lines, const std::vector<std::string>& fragments) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(fragments.begin(), fragments.end(),
                           [&](const std::string& f) { return line.find(f) != std::string::npos; });
    });
}

// Ends each line with a newline, the last one too; no lines give an empty string.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

} // namespace sceneio_test
