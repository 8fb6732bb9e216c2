/*
 * Forwards the game's log lines to the engine log unchanged.
 */
#include "game/shell/MyLog.h"

#include "engine/core/Log.h"

void MyLog::Info(std::string_view text) {
    qe::Log::Info(text);
}
void MyLog::Error(std::string_view text) {
    qe::Log::Error(text);
}
