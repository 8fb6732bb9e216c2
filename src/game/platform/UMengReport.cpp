/*
 * Turns game events into a hook name plus the arguments as text and hands both to one process-wide
 * channel. The event methods go through Hook with their own name, so a listener can tell events
 * apart by that string. SetChannel must come first: events raised while no channel is set are
 * dropped, not kept for later.
 */
#include "game/platform/UMengReport.h"

#include "engine/core/Log.h"

namespace {
UMengReport::Channel gChannel;

template <class... A>
void Hook(const char* name, const A&... args) {
    // EndLevel(3, true, 40) arrives under the name "EndLevel" with three texts, in parameter
    // order.
    if (gChannel) gChannel(name, {qe::ToText(args)...});
}
}  // namespace

void UMengReport::SetChannel(Channel channel) {
    // Replaces the earlier channel; an empty one switches the hooks off again.
    gChannel = std::move(channel);
}

void UMengReport::UnlockSkinCar(int n) {
    Hook("UnlockSkinCar", n);
}
void UMengReport::UnlockSkinPerson(int n) {
    Hook("UnlockSkinPerson", n);
}
void UMengReport::UnlockSkinParticle(int n) {
    Hook("UnlockSkinParticle", n);
}
void UMengReport::StartLevel(int level) {
    Hook("StartLevel", level);
}
void UMengReport::EndLevel(int level, bool success, int seconds) {
    Hook("EndLevel", level, success, seconds);
}
void UMengReport::VideoTask(int taskIndex) {
    Hook("VideoTask", taskIndex);
}
void UMengReport::UnlockCityBuild(int cityId, int areaId) {
    Hook("UnlockCityBuild", cityId, areaId);
}
void UMengReport::Report(const std::string& key) {
    Hook("Report", key);
}
void UMengReport::VideoCoin() {
    Hook("VideoCoin");
}
void UMengReport::VideoRemoveCar() {
    Hook("VideoRemoveCar");
}
void UMengReport::VideoAddStep() {
    Hook("VideoAddStep");
}
void UMengReport::VideoAddTime() {
    Hook("VideoAddTime");
}
void UMengReport::VideoRevive() {
    Hook("VideoRevive");
}
void UMengReport::Fail_VideoMultiplyCoins() {
    Hook("Fail_VideoMultiplyCoins");
}
void UMengReport::Win_VideoMultiplyCoins() {
    Hook("Win_VideoMultiplyCoins");
}
void UMengReport::VideoMorePic() {
    Hook("VideoMorePic");
}
void UMengReport::SharePic() {
    Hook("SharePic");
}
void UMengReport::UnlockPinTu(int n) {
    Hook("UnlockPinTu", n);
}
