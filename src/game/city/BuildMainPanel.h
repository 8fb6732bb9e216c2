#pragma once
// The city HUD: city name, coins, the return, picker and coin-shop buttons; the ambient car lanes and
// birds; and the celebrations of a finished building (ribbon cutting) and of a finished area (flight,
// zoom-out, the area's other buildings bouncing in turn, fireworks, the ribbon overlay).
#include <array>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shell/Event.h"

class BuildItem;
class CutRibbonControl;

class BuildMainPanel : public qe::Component {
public:
    static constexpr const char* kCoinEvent = "RefreshBuildMainCoinEvent";
    static constexpr const char* kMainScene = "Quillon/Scenes/MainScene";
    static constexpr float produceBirdTime = 15.0f;
    static constexpr float kBarY = -60;
    static constexpr int kMinCarDelay = 10, kMaxCarDelay = 20;
    static constexpr int kCarModels = 7;
    static constexpr float kCarScale = 3.3f;
    static constexpr float kScissorsSeconds = 1.2f;
    static constexpr float kAreaZoomSeconds = 1;
    static constexpr float kFireSeconds = 5;
    static constexpr float kParadeStep = 0.2f;
    static constexpr float kRibbonSeconds = 1.6f;
    static constexpr const char* kScissors = "db_scissors";
    static constexpr const char* kAreaFire = "Build3DAreaFireEffectPre";
    static constexpr const char* kBalloon = "Balloom2DEffect";
    static constexpr const char* kRibbon = "ColorRibborn";

    static inline BuildMainPanel* Instance = nullptr;

    qe::Ref<qe::Button> returnBtn, changeBtn, coinBtn;
    qe::Ref<qe::Text> buildDes, coinNums;
    std::array<std::string, 7> allPlaceName{"上海", "北京", "广州", "深圳", "武汉", "成都", "西安"};
    std::array<qe::Vec3, 3> runUpCarStartPos{qe::Vec3{1.3f, 0.45f, -57.9f}, qe::Vec3{34.29f, 0.45f, -57.9f},
                                             qe::Vec3{67.35f, 0.45f, -57.9f}};
    std::array<qe::Vec3, 3> runDownCarStartPos{
        qe::Vec3{2.72f, 0.45f, 127.8f}, qe::Vec3{35.73f, 0.45f, 127.8f}, qe::Vec3{68.85f, 0.45f, 127.8f}};
    std::array<int, 3> runUpTime{}, runDownTime{};

    /// Back to the puzzle scene; a second call does nothing.
    void ReturnToPuzzle();
    /// The celebration of building `id`, which has just been finished.
    void CutRibbon(int id);
    /// The area parade: every 0.2 s the next building bounces; then the ribbon overlay and the unlocks.
    void LineMove(std::deque<BuildItem*> queue);
    void RefreshCoin();
    void OpenSelect();
    void OpenCoinShop();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static int RandomDelay();
    qe::Routine CarTraffic();
    qe::Routine Birds();
    qe::Routine Scissors(qe::Ref<CutRibbonControl> scissors, bool areaDone);
    qe::Routine Parade(std::deque<qe::Ref<BuildItem>> queue);
    void ProduceCar(qe::Vec3 start, bool north);
    void ProduceBird();
    void AreaCelebration(int id);
    void ShowBalloon(int id);
    void Unlisten();

    Event::Listener coinListener_;
    bool leaving_ = false;
};
