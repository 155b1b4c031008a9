#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Image;
class Rigidbody;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace game {

// The garage: every bus stands there; the arrows move the camera rig from bus to bus, drop the
// chosen one a little so it settles, and show its properties panel and price. Buys buses with
// coins, pays coins for a rewarded ad and lends a locked bus for one. The per-bus lists are
// indexed by bus number; entry 0 is never chosen.
class charcterSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody>> players;
    std::vector<engine::Ref<engine::GameObject>> propertiesPanel;
    std::vector<int> prices;
    engine::Ref<engine::Text> pricetxt;
    engine::Ref<engine::GameObject> notEnoughcoinsPanel;
    float hightvalueforeffect = 0.1f;
    std::vector<engine::Ref<engine::Transform>> playerCameraPosition;
    float cameraspeed = 2;
    engine::Ref<engine::Transform> Camerapos;
    engine::Ref<engine::GameObject> CongratulationPanel;
    engine::Ref<engine::Image> truckIcon;
    std::vector<std::shared_ptr<engine::Sprite>> tryTruckIcon;
    engine::Ref<engine::GameObject> levelselection;

    // Coins paid by the rewarded ad of the garage.
    static constexpr int kRewardCoins = 200;
    // How long the congratulation for a lent bus stays before the level list opens.
    static constexpr float kCongratulationSeconds = 2;

    void onEnable() override;
    void onDisable() override;

    void nextArrowPressed();
    void PreArrowPressed();
    void BuybtnPressed();
    void backnotEnghcoins();
    void watachadstogetCoins();
    void WatchAdTOTryTrcuk();
    void click();
    void oncoinsRewardedComplete();
    void onWatchAdCompleteTryTruck();

    int selectedBus() const { return currectchar; }

    static void reflect(engine::Reflector<charcterSelection>& r);

private:
    void Onoffallcharcters(int bus);
    void setKinematicAll(bool kinematic);
    void setModelsActive(bool active);
    void refreshCoins();
    engine::Routine congratulate();

    int currectchar = 1;
};

} // namespace game
