#pragma once
// The coin roulette shared by the win panel and the second fail panel: a marker sweeps over seven
// multiplier zones; a rewarded video pays the zone under it. Also the progress bar toward the next level skin
// both panels show.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIType.h"

class RoulettePanel : public qe::Component {
public:
    static constexpr int kZones = 7;
    static constexpr int kBaseCoins = 200;

    qe::Ref<qe::Object> selectTra;
    float selectLeft = -225;
    float selectRight = 225;
    float speed = 10;
    bool toRight = true;
    std::array<float, kZones> selectPos{-163.8f, -100.2f, -34.2f, 35.1f, 100.8f, 163.8f, 240.0f};
    std::array<int, kZones> selectTimes{400, 600, 800, 1000, 800, 600, 400};
    std::array<int, kZones> selectTimesNums{2, 3, 4, 5, 4, 3, 2};
    int getNums = kBaseCoins;
    bool haveSeeAd = false;
    int _videoOrShare = 1;

    qe::Ref<qe::Text> getNumsText, rateText, keyText;
    qe::Ref<qe::Button> startBtn, seeAdBtn;
    qe::Ref<qe::Image> m_ImgIc, activeSkinSlider;
    qe::Ref<qe::Object> skinPar, levelSkinParTra;

    /// The zone of marker position x: the first whose right border lies beyond x.
    int CalIndex(float x) const;
    /// The marker's horizontal position.
    float MarkerX() const;
    void SetMarkerX(float x);

    /// Coins and texts of the zone under the marker; turns the sweep at its ends.
    void ReadZone();

protected:
    /// One sweep step of the marker.
    void MoveMarker();
    /// Progress toward skin level `target` after `passed` levels; false (progress hidden) when no level
    /// skin lies ahead.
    bool ShowSkinProgress(int passed, int target);
};
