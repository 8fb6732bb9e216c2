/*
 * Keeps one question open at a time; a yes, once given, is never taken back.
 */
#include "host/QuitPrompt.h"

#include "engine/core/Log.h"

void QuitPrompt::Ask() {
    if (asking_) return;
    asking_ = true;
    qe::Log::Info(qe::Format("host: {0}", kQuestion));
}

void QuitPrompt::Answer(bool quit) {
    if (!asking_) return;
    asking_ = false;
    quit_ = quit_ || quit;
}
