/*
 * Headless tests of what happens when a bus or its rival meets trigger volumes, and of the
 * gameplay calls behind the panels, horn, parking filler and respawn. VehicleTest builds the scene
 * in SetUp; a test then adds volumes, teleports a vehicle onto them with driveTo, lets the runtime
 * step, and reads object state, coins and the record of the silent audio backend. RaceTest adds a
 * finish point and a rival carried by a path, and its reset rebuilds the scene between table
 * cases. Delays are bracketed by checks just before and just after they end, counted in frames of
 * 1/60 s.
 */
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/path_follower.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/state/soundManager.h"
#include "game/world/DecisionCheckFailedandCompleteRacingMode.h"
#include "game/world/ParkingPoints.h"
#include "game/world/PlayerController.h"
#include "game/world/doorHandler.h"
#include "game/world/trafficController.h"
#include "tests/game/world/world_rig.h"

namespace game::testing {
namespace {

using engine::Vec3;

// A registry with a gameplay controller, a sound service, a level and a bus.
class VehicleTest : public WorldTest {
protected:
    // Raw pointers into the scene, which owns the objects; SetUp fills them, and they are dead
    // once the scene's objects are destroyed.
    GamePlay* gameplay = nullptr;
    soundManager* sound = nullptr;
    LevelController* level = nullptr;
    engine::GameObject* bus = nullptr;
    PlayerController* player = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        auto& g = scene.createObject("GamePlay");
        // The object stays inactive while its panels are attached, so GamePlay does not become
        // active with either panel field still null.
        g.setActive(false);
        gameplay = &g.addComponent<GamePlay>();
        auto& panel = scene.createObject("complete");
        panel.setActive(false);
        gameplay->levelCompletePanel = &panel;
        auto& failed = scene.createObject("failed");
        failed.setActive(false);
        gameplay->levelFailedPanel = &failed;
        g.setActive(true);
        registry->gameplay = gameplay;
        auto& s = scene.createObject("Sound");
        sound = &s.addComponent<soundManager>();
        sound->source = &s.addComponent<engine::AudioSource>();
        // Each clip is named after the field that holds it, because played() looks clips up by
        // name.
        for (auto [field, name] : {std::pair{&soundManager::trafichorn, "trafichorn"}, {&soundManager::checkpoints, "checkpoints"},
                                   {&soundManager::goodJob, "goodJob"}, {&soundManager::trafficViolation, "trafficViolation"},
                                   {&soundManager::bushorn, "bushorn"}})
            sound->*field = std::make_shared<engine::AudioClip>(name, 0.2);
        auto& l = scene.createObject("level");
        level = &l.addComponent<LevelController>();
        // The level's own transform serves as the first start position; the respawn test later
        // points this field at another object.
        level->Startposition = &l.transform();
        bus = &makeVehicle("bus", "Player", false);
        player = bus->getComponent<PlayerController>();
        // Ten frames of 1/60 s are about 0.17 s. With a shorter run the level could still move the
        // bus after a test had put it somewhere.
        rt.step(10); // past the level's 0.1 s placing of the bus
        // Sounds from the set-up must not enter the counts the tests make.
        sounds().clearRecord();
    }
    // The bus and the rival differ in name, tag and the opponent flag. Both start at z = -100,
    // well away from the volumes, and tests send vehicles back there to make them leave a trigger.
    engine::GameObject& makeVehicle(const std::string& name, const std::string& tag, bool opponent) {
        auto& v = mover(name, tag, {0, 1, -100});
        auto& pc = v.addComponent<PlayerController>();
        pc.isOpponentjustforRaceMode = opponent;
        return v;
    }
    engine::SilentAudioBackend& sounds() { return *rt.service<engine::AudioSystem>().silent(); }
    // Counts the plays of one clip since the last clearRecord, so a test that loops must clear the
    // record or use a different clip in each round.
    int played(const std::string& clip) {
        int n = 0;
        for (auto& p : sounds().played()) n += p.clip == clip;
        return n;
    }
    // A traffic car standing on a path, with its volume round it.
    engine::GameObject& trafficCar(Vec3 at) {
        auto& car = volume("car", "traffic", at, {4, 4, 8});
        auto& path = car.addComponent<engine::PathFollower>();
        // The path begins at the car's own position, so following it does not start with a jump.
        path.positions = {at, at + Vec3(0, 0, 200)};
        path.speed = 5;
        car.addComponent<trafficController>();
        return car;
    }
    // A teleport, not a drive: volumes between the old and the new place are not touched. The
    // frames that follow give physics the chance to report the enter, stay and exit events.
    void driveTo(engine::GameObject& v, Vec3 at, int frames = 3) {
        v.transform().setPosition(at);
        rt.step(frames);
    }
};

TEST_F(VehicleTest, TrafficIsHeldWhileTheBusIsInsideAndReleasedFiveSecondsAfterItLeaves) {
    auto& car = trafficCar({0, 1, 50});
    auto& path = *car.getComponent<engine::PathFollower>();
    rt.step(2);
    // The car has been on its path for two frames, so its current position is asked for instead of
    // reusing z = 50.
    driveTo(*bus, car.transform().position());
    EXPECT_TRUE(path.paused());
    EXPECT_EQ(played("trafichorn"), 1);
    path.resume(); // something else lets it go: the stay handler holds it again next step
    rt.step(3);
    EXPECT_TRUE(path.paused());
    // The stay handler pauses the car again without sounding the horn; the horn belongs to the
    // enter.
    EXPECT_EQ(played("trafichorn"), 1);

    driveTo(*bus, {0, 1, -100}, 2); // leave
    rt.runFor(2.0);
    driveTo(*bus, car.transform().position(), 2); // back within 5 s
    // Two frames leaving, 2.0 s away, two frames returning and this run of 3.0 s less four frames
    // add up to the 5 s that the first exit's resume waits.
    rt.runFor(3.0 - 4.0 / 60);
    EXPECT_TRUE(path.paused());
    rt.runFor(0.2); // the first exit's resume runs on time, the stay pauses it again
    rt.step(3);
    EXPECT_TRUE(path.paused());
    // The second horn comes from the bus entering again, not from the renewed pause.
    EXPECT_EQ(played("trafichorn"), 2);
}

TEST_F(VehicleTest, TheResumeStandsStillAtTimeScaleZeroAndSkipsADestroyedCar) {
    auto& car = trafficCar({0, 1, 50});
    // Thirty units to the side, so the bus never stands in both cars' volumes at once.
    auto& other = trafficCar({30, 1, 50});
    rt.step(2);
    // After this loop both cars are paused, each with its own delayed resume pending.
    for (auto* c : {&car, &other}) {
        driveTo(*bus, c->transform().position());
        driveTo(*bus, {0, 1, -100});
    }
    rt.time().setTimeScale(0);
    // Ten seconds are twice the resume delay, so a wait in unscaled time would have released the
    // car here.
    rt.runFor(10);
    EXPECT_TRUE(car.getComponent<engine::PathFollower>()->paused());
    rt.time().setTimeScale(1);
    // Destroyed while its resume is still pending: the resume must cope with a car that is gone
    // when the delay ends.
    rt.destroy(other);
    rt.runFor(5.2);
    EXPECT_FALSE(car.getComponent<engine::PathFollower>()->paused());
}

TEST_F(VehicleTest, EveryTagOfTheBusAndTheOpponentDoesTheSameThing) {
    for (bool opponent : {false, true}) {
        SCOPED_TRACE(opponent ? "opponent" : "player");
        engine::GameObject& v = opponent ? makeVehicle("rival", "opposite", true) : *bus;
        rt.step(1);
        // Each round needs new volumes, as the checkpoint and the belt check deactivate themselves
        // when a vehicle passes.
        auto& cp = volume("cp", "checkpoints", {0, 1, 10});
        auto& confetti = scene.createObject("confetti");
        confetti.setActive(false);
        v.getComponent<PlayerController>()->confettiParticles = &confetti;
        auto& belt = volume("belt", "SeatBeltCheck", {0, 1, 30});
        auto& shutter = belt.addComponent<engine::AudioSource>();
        shutter.clip = std::make_shared<engine::AudioClip>("shutter", 0.1);
        // Set in both rounds, so each one shows the same fine of 50: 30 - 50 = -20.
        constant::setPrefValue(constant::coins, 30);
        rt.step(1);
        driveTo(v, {0, 1, 10});
        EXPECT_FALSE(cp.activeSelf());
        EXPECT_TRUE(confetti.activeSelf());
        EXPECT_EQ(played("checkpoints"), 1);
        driveTo(v, {0, 1, 30});
        EXPECT_FALSE(belt.activeSelf());
        EXPECT_EQ(played("shutter"), 1);
        EXPECT_EQ(constant::getPrefValue(constant::coins), -20); // belt open: fined, below zero
        // Without this the second round would count the first round's checkpoint and shutter
        // sounds as well.
        sounds().clearRecord();
        driveTo(v, {0, 1, -100});
    }
    // Finish and fail fill the same space, so one arrival touches both. The test does not depend
    // on which is reported first; it asks that exactly one of the two panels ends up shown.
    auto& finish = volume("finish", "Finished", {0, 1, 60});
    auto& fail = volume("fail", "failed", {0, 1, 60});
    (void)finish;
    (void)fail;
    driveTo(*bus, {0, 1, 60});
    EXPECT_TRUE(gameplay->once);
    // whichever came first decides; the other call is ignored
    EXPECT_NE(gameplay->levelCompletePanel->activeSelf(), gameplay->levelFailedPanel->activeSelf());
}

TEST_F(VehicleTest, GateOpensOncePerStayAndClosesThreeSecondsAfterTheExit) {
    auto& gate = volume("gate", "gate", {0, 1, 20});
    auto& handler = gate.addComponent<doorHandler>();
    handler.openGateValue = {0, 0, 80};
    handler.GateSpeed = 0.5f;
    // The gates span z 18 to 22 and 24 to 28, and the bus reaches 2 units either way. At z = 20 it
    // touches just the first; at z = 23 it spans 21 to 25 and touches both.
    auto& second = volume("gate2", "gate", {0, 1, 26});
    second.addComponent<doorHandler>().openGateValue = {0, 0, 80};
    driveTo(*bus, {0, 1, 20});
    EXPECT_TRUE(player->enterGate);
    // Forty frames, about 0.67 s, give the first gate time to finish its swing to 80 degrees.
    driveTo(*bus, {0, 1, 23}, 40); // inside both: the second does not open
    EXPECT_NEAR(gate.transform().localEulerAngles().z, 80, 0.5f);
    EXPECT_NEAR(second.transform().localEulerAngles().z, 0, 0.01f);
    driveTo(*bus, {0, 1, 20}, 2); // leaving the unopened gate clears the flag; the stay sets it again
    EXPECT_TRUE(player->enterGate);
    EXPECT_NEAR(second.transform().localEulerAngles().z, 0, 0.01f);
    driveTo(*bus, {0, 1, -100}, 2);
    EXPECT_FALSE(player->enterGate);
    // With the two frames of leaving this is about 2.93 s after the exit, just short of the
    // three-second wait.
    rt.runFor(2.9);
    EXPECT_NEAR(gate.transform().localEulerAngles().z, 80, 0.5f);
    // Now about 3.63 s after the exit, which leaves some 0.6 s beyond the wait for the swing back.
    rt.runFor(0.7);
    // A closed gate may read slightly below 360 instead of 0. Shifting by 180 around the wrap
    // turns 359.9 into -0.1, so both readings pass.
    EXPECT_NEAR(engine::wrapDegrees360(gate.transform().localEulerAngles().z + 180) - 180, 0, 0.5f);
}

TEST_F(VehicleTest, SeatBeltCheckTextsColoursAndCoins) {
    auto label = [&](const char* name) { return &scene.createObject(name).addComponent<engine::Text>(); };
    gameplay->seatBeltHeader = label("header");
    gameplay->seatBeltDetail = label("detail");
    gameplay->seatBeltReward = label("reward");
    auto& panel = scene.createObject("panel");
    panel.setActive(false);
    gameplay->seatBeltPanel = &panel;
    // One row per outcome: an open belt costs 50 and may take the balance below zero (30 to -20),
    // a closed one earns 100 (-20 to 80). The rows use different clips, so each count of 1 holds
    // without clearing the record.
    struct Case {
        bool belted;
        int before, after;
        const char *header, *detail, *reward, *clip;
        engine::Color colour;
    } cases[] = {{false, 30, -20, "Traffic Violation", "Driving without Seat Belt", "Fined: $50", "trafficViolation", {1, 0, 0, 1}},
                 {true, -20, 80, "A Good Driver", "Driving with Seat Belt", "Reward: $100", "goodJob", {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        gameplay->isSealtBelt = c.belted;
        constant::setPrefValue(constant::coins, c.before);
        gameplay->SetSeatBeltDetails();
        EXPECT_EQ(constant::getPrefValue(constant::coins), c.after);
        EXPECT_EQ(gameplay->seatBeltHeader->text(), c.header);
        EXPECT_EQ(gameplay->seatBeltDetail->text(), c.detail);
        EXPECT_EQ(gameplay->seatBeltReward->text(), c.reward);
        EXPECT_EQ(gameplay->seatBeltHeader->color(), c.colour);
        EXPECT_EQ(gameplay->seatBeltReward->color(), c.colour);
        EXPECT_EQ(played(c.clip), 1);
        EXPECT_TRUE(panel.activeSelf());
        rt.time().setTimeScale(0); // the panel waits in scaled time
        rt.runFor(5);
        EXPECT_TRUE(panel.activeSelf());
        rt.time().setTimeScale(1);
        // The panel's wait resumes with the time scale and has to end within these 3.05 s; the 5 s
        // spent at scale zero do not count towards it.
        rt.runFor(3.05);
        EXPECT_FALSE(panel.activeSelf());
    }
}

TEST_F(VehicleTest, HornSoundsOncePerSecondOfRealTimeEvenWhilePaused) {
    rt.time().setTimeScale(0);
    // Presses fall on frames 0, 11, 22, 33 and 44, all within the first second, so the first one
    // alone sounds.
    for (int i = 0; i < 5; ++i) {
        gameplay->busHorn();
        rt.step(11);
    }
    EXPECT_EQ(played("bushorn"), 1);
    // The loop ends at frame 55; ten more make 65, past the 60 frames of one second, so the next
    // press is heard.
    rt.step(10);
    gameplay->busHorn();
    EXPECT_EQ(played("bushorn"), 2);
}

TEST_F(VehicleTest, ParkingFillStandsStillWhilePausedThenShowsTheTarget) {
    auto& display = scene.createObject("parking");
    auto& fill = scene.createObject("fill").addComponent<engine::Image>();
    gameplay->ParkingObject = &display;
    gameplay->ParkingFillerImage = &fill;
    // The fill takes 3 s of scaled time: 1.5 s before the pause and 1.4 s after it make 2.9 s,
    // still unfinished, and another 0.2 s carries it past the end.
    gameplay->FillingSpeed = 3;
    auto& target = scene.createObject("target");
    target.setActive(false);
    gameplay->ParkingStartFiller(&target);
    rt.runFor(1.5);
    rt.time().setTimeScale(0);
    rt.runFor(10);
    float held = fill.fillAmount();
    // Wide bounds: they ask that the fill is under way and not complete, without fixing its value
    // at half time.
    EXPECT_GT(held, 0.2f);
    EXPECT_LT(held, 0.95f);
    EXPECT_FALSE(target.activeSelf());
    rt.time().setTimeScale(1);
    rt.runFor(1.4);
    EXPECT_FALSE(target.activeSelf());
    rt.runFor(0.2);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_FALSE(display.activeSelf());
}

TEST_F(VehicleTest, ResetLiftsAndShiftsTheBusAndRespawnReturnsToTheLastCheckpoint) {
    bus->transform().setPosition({10, 1, 10});
    // The yaw of 30 degrees shows that the shift of (5, 1, 5) is made along the world axes and
    // that the heading is kept.
    bus->transform().setEulerAngles({0, 30, 0});
    gameplay->resetPlayer();
    EXPECT_NEAR(glm::length(bus->transform().position() - Vec3(15, 2, 15)), 0, 1e-4f);
    EXPECT_NEAR(bus->transform().eulerAngles().y, 30, 0.01f);
    auto& reset = scene.createObject("reset");
    reset.transform().setPosition({-5, 0.5f, 40});
    reset.transform().setEulerAngles({0, 90, 0});
    // Startposition stands for the last checkpoint here; respawning copies both its position and
    // its heading.
    level->Startposition = &reset.transform();
    gameplay->ResponePositonPlayer();
    EXPECT_NEAR(glm::length(bus->transform().position() - Vec3(-5, 0.5f, 40)), 0, 1e-4f);
    EXPECT_NEAR(bus->transform().eulerAngles().y, 90, 0.01f);
}

// A race finish point and both buses on their way to it.
class RaceTest : public VehicleTest {
protected:
    // Rebuilt by SetUp, and so replaced on each reset(), like the pointers of the base fixture.
    ParkingPoints* point = nullptr;
    engine::GameObject* rival = nullptr;
    engine::GameObject* carrier = nullptr;
    // The first to arrive is placed at pose, the other vehicle at runnerUp.
    engine::Transform* pose = nullptr;
    engine::Transform* runnerUp = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        constant::currentMode = 3;
        constant::currentPlayer = 1;
        // Slot 0 stays empty so that the bus sits at index 1, the value of currentPlayer.
        gameplay->players = {nullptr, bus};
        carrier = &scene.createObject("carrier");
        auto& path = carrier->addComponent<engine::PathFollower>();
        path.positions = {{20, 1, -100}, {20, 1, 300}};
        rival = &makeVehicle("rival", "opposite", true);
        rival->transform().setParent(&carrier->transform(), false);
        // The rival moves as a child of the carrier, so its controller needs the carrier's path
        // for the finish to be able to stop it.
        rival->getComponent<PlayerController>()->parentmoveforspline = &path;
        // Sixty units wide, x from -30 to 30, so it catches the bus at x = 0 as well as the
        // rival's lane at x = 20.
        auto& p = volume("finish", "Untagged", {0, 1, 100}, {60, 4, 4});
        point = &p.addComponent<ParkingPoints>();
        auto make = [&](const char* name, Vec3 at) {
            auto& o = scene.createObject(name);
            o.transform().setPosition(at);
            return &o.transform();
        };
        pose = make("pose", {0, 0.5f, 110});
        runnerUp = make("runner-up", {6, 0.5f, 110});
        point->playerTransformPosition = pose;
        point->otherPlayerPosition = runnerUp;
        point->isKinatic = true;
        point->isChangeposition = true;
        rt.step(2);
    }
    Vec3 at(engine::GameObject& o) { return o.transform().position(); }
    // A fresh set-up in the same runtime: everything built before is gone first.
    void reset() {
        // Pointers and references taken before a reset are dead after it. Take them from the
        // fixture again afterwards, as the loops below do.
        for (auto* root : scene.rootObjects()) rt.destroy(*root);
        rt.step(1);
        SetUp();
    }
};

TEST_F(RaceTest, WhoeverArrivesFirstWinsTheSpotAndTheOtherTakesTheRunnerUpPose) {
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player first" : "opponent first");
        reset();
        engine::GameObject& first = playerFirst ? *bus : *rival;
        engine::GameObject& second = playerFirst ? *rival : *bus;
        driveTo(first, {0, 1, 100});
        EXPECT_EQ(registry->isComplete, playerFirst);
        EXPECT_NEAR(glm::length(at(first) - pose->position()), 0, 0.01f);
        // The second vehicle has not reached the finish yet; the first arrival alone moves it to
        // the runner-up pose.
        EXPECT_NEAR(glm::length(at(second) - runnerUp->position()), 0, 0.01f);
        EXPECT_TRUE(carrier->getComponent<engine::PathFollower>()->paused());
        EXPECT_EQ(registry->playerController.get(), first.getComponent<PlayerController>());
        driveTo(second, {0, 1, 100});
        EXPECT_EQ(registry->isComplete, playerFirst); // the point is spent
        auto& decision = scene.createObject("decision");
        decision.setActive(false);
        decision.addComponent<DecisionCheckFailedandCompleteRacingMode>();
        // Cleared just before the decision object is activated, so that a true afterwards comes
        // from the decision and not from something earlier.
        gameplay->once = false;
        decision.setActive(true);
        EXPECT_TRUE(gameplay->once);
    }
}

TEST_F(RaceTest, WithTheFillerThePlayersArrivalLeavesTheRaceUndecided) {
    point->isShowParkingFiller = true;
    auto& target = scene.createObject("target");
    point->onTrigerEnter.listeners.push_back({&target, "GameObject", "SetActive", {}});
    driveTo(*bus, {0, 1, 100});
    EXPECT_FALSE(registry->isComplete);
    EXPECT_FALSE(target.activeSelf()); // no cut scene on it: hidden, no filler
    auto& decision = scene.createObject("decision");
    // This object is already active, so adding the component is enough to run the check; no step
    // is needed before the result is read.
    decision.addComponent<DecisionCheckFailedandCompleteRacingMode>();
    EXPECT_TRUE(gameplay->once);
    EXPECT_FALSE(gameplay->levelCompletePanel->activeSelf());
}

TEST_F(RaceTest, TheOpponentFirstWithTheFillerStillDecidesTheRace) {
    point->isShowParkingFiller = true;
    driveTo(*rival, {0, 1, 100});
    // False is also what an undecided race shows, so the flag alone proves little. The bus
    // standing at the runner-up pose is the sign that the rival's arrival was acted on.
    EXPECT_FALSE(registry->isComplete);
    EXPECT_NEAR(glm::length(at(*bus) - runnerUp->position()), 0, 0.01f);
    EXPECT_TRUE(player->rb->isKinematic());
}

TEST_F(RaceTest, ParkingPoseTable) {
    // The two switches work independently: isChangeposition moves the bus to the pose, isKinatic
    // freezes its body.
    struct Case {
        bool kinematic, change, snapped, frozen;
    } cases[] = {{true, true, true, true}, {true, false, false, true}, {false, true, true, false}, {false, false, false, false}};
    for (const Case& c : cases) {
        reset();
        // Without a runner-up pose the table deals with the arriving bus alone.
        point->otherPlayerPosition = nullptr;
        point->isKinatic = c.kinematic;
        point->isChangeposition = c.change;
        // The rig builds movers kinematic, so without this the frozen column would read true in
        // every row.
        player->rb->setKinematic(false);
        driveTo(*bus, {0, 1, 100}, 1);
        // The pose lies 10 units beyond the finish, so a bus that was not moved is far outside the
        // tolerance. The two flags are printed to identify a failing row.
        EXPECT_EQ(glm::length(at(*bus) - pose->position()) < 0.01f, c.snapped) << c.kinematic << c.change;
        EXPECT_EQ(player->rb->isKinematic(), c.frozen) << c.kinematic << c.change;
    }
}

TEST_F(RaceTest, LiveBadgesRankTheNearerBusFirstAndATieGoesToTheOpponent) {
    auto badge = [&](const char* name) { return &scene.createObject(name).addComponent<engine::SpriteRenderer>(); };
    registry->pos1 = std::make_shared<engine::Sprite>("pos1", engine::Vec2(8, 8));
    registry->pos2 = std::make_shared<engine::Sprite>("pos2", engine::Vec2(8, 8));
    registry->player = badge("player-badge");
    registry->oppnent = badge("rival-badge");
    registry->opponentController = rival->getComponent<PlayerController>();
    point->isCalcalateDistance = true;
    // Distances from the finish at (0, 1, 100): 10 against about 44.7, then 40 against about 20,
    // then 10 against 10, where the rival gets first place.
    struct Case {
        Vec3 player, rival;
        bool playerAhead;
    } cases[] = {{{0, 1, 90}, {20, 1, 60}, true}, {{0, 1, 60}, {20, 1, 99}, false}, {{10, 1, 100}, {-10, 1, 100}, false}};
    for (const Case& c : cases) {
        bus->transform().setPosition(c.player);
        carrier->getComponent<engine::PathFollower>()->pause();
        rival->transform().setPosition(c.rival);
        // Called directly instead of stepping the runtime: some of these positions lie inside the
        // finish volume, and a physics step could report an arrival there and move the vehicles.
        point->update();
        point->update();
        EXPECT_EQ(registry->player->sprite, c.playerAhead ? registry->pos1 : registry->pos2);
        EXPECT_EQ(registry->oppnent->sprite, c.playerAhead ? registry->pos2 : registry->pos1);
    }
}

} // namespace
} // namespace game::testing
