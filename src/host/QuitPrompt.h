#pragma once
// The question the back key asks on the desktop: leave the game or go on.

class QuitPrompt {
public:
    static constexpr const char* kQuestion = "确定要退出游戏吗？";

    void Ask();
    /// The player's answer; yes ends the run.
    void Answer(bool quit);

    bool Asking() const { return asking_; }
    bool QuitRequested() const { return quit_; }

private:
    bool asking_ = false;
    bool quit_ = false;
};
