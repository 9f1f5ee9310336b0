// The collision step's broad phase: the grid offers every entry whose sphere
// meets the asked one (and few others), and the step through it finds the
// same fine tests and contacts, in the same order, as the test of every entry.
#include "model/ContactGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Segment.h"
#include "model/WorldObject.h"
#include "model/WorldObjectMotion.h"
#include "platform/Random.h"

namespace {

std::vector<std::string> gLog;

float Uniform(float lo, float hi) { return lo + (hi - lo) * RandomUniform(); }

// A target that notes its contacts; a "pusher" moves another target away
// when hit, as a blast might.
class Target : public WorldObject {
public:
    explicit Target(int n) : name("t" + std::to_string(n)) {}
    bool OnContact(WorldObject& other, std::uint32_t, bool, std::int32_t*) override {
        gLog.push_back(name + " hit");
        if (pushes != nullptr) {
            pushes->position += Vector3(37.0f, -21.0f, 0.0f);
            pushes->bounds.radius += 1.5f;
            pushes->UpdateBounds();
        }
        (void)other;
        return true;
    }
    std::string name;
    Target* pushes = nullptr;
};

// A round whose fine test is its path: it touches what lies within reach of
// the segment from its previous position to where it stands. Every fine
// test and contact is noted.
class Round : public WorldObject {
public:
    explicit Round(int n) : name("r" + std::to_string(n)) {}
    bool CollidesWith(WorldObject& other) override {
        if (&other == this) return false;
        const Segment path(previousPosition, position - previousPosition);
        const float reach = std::fabs(other.bounds.radius) + 0.2f;
        const bool hit = path.DistanceSquaredTo(other.position) <= reach * reach;
        gLog.push_back(name + " tests " + NameOf(other) + (hit ? " +" : " -"));
        return hit;
    }
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override {
        gLog.push_back(name + " contacts " + NameOf(other));
        WorldObject::OnContact(other, ms, notify, result);
        return keepGoing;
    }
    static std::string NameOf(WorldObject& o) {
        if (auto* t = dynamic_cast<Target*>(&o)) return t->name;
        if (auto* r = dynamic_cast<Round*>(&o)) return r->name;
        return "?";
    }
    std::string name;
    bool keepGoing = true;
};

void Place(WorldObject& o, const Vector3& p, float radius) {
    o.position = p;
    o.previousPosition = p;
    o.bounds.radius = radius;
    o.UpdateBounds();
}

// Targets over 600 x 600 m, among them the spheres no grid can file; rounds
// flying up to 60 m through them, a few unsized, one also in the target list.
struct Scene {
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<std::unique_ptr<Round>> rounds;
    std::vector<WorldObject*> candidates;
    std::vector<WorldObject*> movers;

    // close: the target placed far outside the others stands among them, so
    // that the grid's squares lie close together.
    explicit Scene(bool close = false) {
        SeedRandom(515);
        for (int i = 0; i < 500; ++i) {
            auto t = std::make_unique<Target>(i);
            Place(*t, {Uniform(0.0f, 600.0f), Uniform(0.0f, 600.0f), Uniform(0.0f, 3.0f)}, Uniform(0.3f, 3.0f));
            targets.push_back(std::move(t));
        }
        targets[10]->bounds.radius = WorldObject::kUnsizedRadius;
        targets[11]->bounds.radius = 100.0f;  // wider than a square can hold
        targets[12]->bounds.radius = -2.0f;   // the sphere test squares the sum of radii
        targets[13]->bounds.radius = std::numeric_limits<float>::infinity();
        targets[14]->position.x = std::numeric_limits<float>::quiet_NaN();
        targets[14]->UpdateBounds();
        Place(*targets[15], {close ? 250.0f : 3.0e7f, 5.0f, 0.0f}, 2.0f);  // else far outside the others
        for (int i = 20; i < 40; ++i) targets[i]->pushes = targets[i + 100].get();
        for (auto& t : targets) candidates.push_back(t.get());
        candidates.push_back(targets[7].get());  // listed twice
        for (int i = 0; i < 300; ++i) {
            auto r = std::make_unique<Round>(i);
            const Vector3 from(Uniform(-20.0f, 620.0f), Uniform(-20.0f, 620.0f), Uniform(0.0f, 2.0f));
            const Vector3 step(Uniform(-60.0f, 60.0f), Uniform(-60.0f, 60.0f), Uniform(-1.0f, 1.0f));
            r->previousPosition = from;
            r->position = from + step;
            // The round's sphere holds its whole path.
            r->bounds.radius = step.Length() * 0.5f + 0.5f;
            r->boundsOffset = step * -0.5f;
            r->UpdateBounds();
            r->keepGoing = i % 7 != 0;
            rounds.push_back(std::move(r));
        }
        rounds[5]->bounds.radius = WorldObject::kUnsizedRadius;
        rounds[6]->bounds.radius = 400.0f;  // cheaper tested against everything
        rounds[8]->position = rounds[8]->previousPosition;  // did not move
        for (auto& r : rounds) movers.push_back(r.get());
        candidates.push_back(rounds[9].get());  // a round among the targets
    }
};

// placedEverywhere: entry 14 stands on the map too, so every sphere is a
// number (the grid may then serve on after a contact that moved nothing).
std::vector<std::string> CollideScene(bool grid, bool placedEverywhere = false, bool close = false) {
    gLog.clear();
    UseContactGrid(grid);
    Scene scene(close);
    if (placedEverywhere) {
        scene.targets[14]->position.x = 300.0f;
        scene.targets[14]->UpdateBounds();
    }
    CollideMovedObjects(scene.movers, scene.candidates, 50);
    UseContactGrid(true);
    ResetRandom();
    return gLog;
}

TEST(ContactGridTest, TheStepThroughTheGridMakesTheSameFineTestsAndContactsInTheSameOrder) {
    const std::vector<std::string> everyEntry = CollideScene(false);
    const std::vector<std::string> throughGrid = CollideScene(true);
    std::size_t contacts = 0;
    std::size_t pushed = 0;
    for (const std::string& line : everyEntry) {
        contacts += line.find(" contacts ") != std::string::npos ? 1 : 0;
        for (int t = 20; t < 40; ++t) pushed += line == "t" + std::to_string(t) + " hit" ? 1 : 0;
    }
    EXPECT_GT(contacts, 150u) << "a scene with many contacts";
    EXPECT_GT(pushed, 0u) << "handlers that move other targets ran";
    ASSERT_EQ(throughGrid.size(), everyEntry.size());
    for (std::size_t i = 0; i < everyEntry.size(); ++i) ASSERT_EQ(throughGrid[i], everyEntry[i]) << "line " << i;
    // Every sphere a number, and the filed squares close together or not.
    struct Layout {
        const char* name;
        bool placedEverywhere;
        bool close;
    };
    for (const Layout& layout : {Layout{"all placed", true, false}, Layout{"all placed close together", true, true},
                                 Layout{"close together", false, true}}) {
        SCOPED_TRACE(layout.name);
        const std::vector<std::string> every = CollideScene(false, layout.placedEverywhere, layout.close);
        const std::vector<std::string> grid = CollideScene(true, layout.placedEverywhere, layout.close);
        ASSERT_EQ(grid.size(), every.size());
        for (std::size_t i = 0; i < every.size(); ++i) ASSERT_EQ(grid[i], every[i]) << "line " << i;
    }
}

TEST(ContactGridTest, OffersEverySphereThatMeetsAndFewOthers) {
    // With one entry far outside the rest, and with all of them close together.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close together" : "one far");
        Scene scene(close);
        ContactGrid grid;
        grid.Build(scene.candidates);
        // A grid built before from the scene moved aside answers as a fresh one.
        Scene aside(true);
        for (auto& t : aside.targets) {
            t->position += Vector3(40.0f, 24.0f, 0.0f);
            t->UpdateBounds();
        }
        ContactGrid reused;
        reused.Build(aside.candidates);
        reused.Build(scene.candidates);
        std::vector<std::uint32_t> near;
        std::vector<std::uint32_t> nearReused;
        std::size_t offered = 0;
        for (std::size_t m = 0; m < scene.movers.size(); ++m) {
            const Sphere& asked = scene.movers[m]->bounds;
            if (m == 5 || m == 6) {
                EXPECT_FALSE(grid.Candidates(asked, near)) << "unsized and very wide spheres are not asked";
                EXPECT_TRUE(near.empty());
                continue;
            }
            ASSERT_TRUE(grid.Candidates(asked, near));
            ASSERT_TRUE(reused.Candidates(asked, nearReused));
            EXPECT_EQ(nearReused, near) << "mover " << m;
            ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
            EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end()) << "each once";
            for (std::size_t i = 0; i < scene.candidates.size(); ++i) {
                const bool meets = asked.IntersectsSphere(scene.candidates[i]->bounds);
                const bool isOffered = std::binary_search(near.begin(), near.end(), static_cast<std::uint32_t>(i));
                if (meets) {
                    EXPECT_TRUE(isOffered) << "mover " << m << " entry " << i;
                }
            }
            // The spheres no grid can file are always offered.
            for (std::uint32_t i : {10u, 11u, 12u, 13u, 14u}) {
                EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i)) << "mover " << m << " entry " << i;
            }
            offered += near.size();
        }
        EXPECT_LT(offered, scene.movers.size() * scene.candidates.size() / 20) << "the grid leaves most entries out";
        ResetRandom();
    }
}

TEST(ContactGridTest, StillFilesTheListOnlyWhileEverySphereIsTheOneItFiled) {
    // The step skips building the grid again after a contact when nothing
    // it filed moved: any change of a centre's x or y or of a radius, a
    // sphere that is not a number, or another length must build it again.
    Scene scene;
    ContactGrid grid;
    grid.Build(scene.candidates);
    EXPECT_FALSE(grid.StillFiles(scene.candidates)) << "its entry placed at x not a number";
    scene.candidates.erase(scene.candidates.begin() + 14);
    grid.Build(scene.candidates);
    EXPECT_TRUE(grid.StillFiles(scene.candidates)) << "the list as built";
    WorldObject& t = *scene.targets[30];
    const Sphere was = t.bounds;
    t.bounds.centre.z += 5.0f;  // height decides no square
    EXPECT_TRUE(grid.StillFiles(scene.candidates));
    struct Change {
        const char* what;
        void (*apply)(Sphere&);
    };
    const Change changes[] = {
        {"x", [](Sphere& s) { s.centre.x += 0.001f; }},
        {"y", [](Sphere& s) { s.centre.y -= 20.0f; }},
        {"radius", [](Sphere& s) { s.radius += 1.5f; }},
        {"not a number", [](Sphere& s) { s.radius = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Change& change : changes) {
        t.bounds = was;
        change.apply(t.bounds);
        EXPECT_FALSE(grid.StillFiles(scene.candidates)) << change.what;
    }
    t.bounds = was;
    EXPECT_TRUE(grid.StillFiles(scene.candidates));
    std::vector<WorldObject*> shorter(scene.candidates.begin(), scene.candidates.end() - 1);
    EXPECT_FALSE(grid.StillFiles(shorter));
    ResetRandom();
}

}  // namespace
