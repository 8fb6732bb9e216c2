#pragma once
// Analytics hooks called at notable moments. They send nothing; a channel may be attached to watch them.
#include <functional>
#include <string>
#include <vector>

class UMengReport {
public:
    /// Receives every hook call as its name and its arguments as text.
    using Channel = std::function<void(const std::string& hook, const std::vector<std::string>& args)>;
    static void SetChannel(Channel channel);

    static void UnlockSkinCar(int n);
    static void UnlockSkinPerson(int n);
    static void UnlockSkinParticle(int n);
    static void StartLevel(int level);
    static void EndLevel(int level, bool success, int seconds);
    static void VideoTask(int taskIndex);
    static void UnlockCityBuild(int cityId, int areaId);
    static void Report(const std::string& key);
    static void VideoCoin();
    static void VideoRemoveCar();
    static void VideoAddStep();
    static void VideoAddTime();
    static void VideoRevive();
    static void Fail_VideoMultiplyCoins();
    static void Win_VideoMultiplyCoins();
    static void VideoMorePic();
    static void SharePic();
    static void UnlockPinTu(int n);
};
