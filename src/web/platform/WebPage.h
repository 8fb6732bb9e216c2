#pragma once
// The game's side of its page (src/web/page/quillon.html): what the page shows around the canvas.
#include <functional>
#include <string>

namespace WebPage {

/// Resumes the sound the browser held back until the player's first gesture; cheap to call on each.
void UnlockAudio();
/// Runs `action` whenever the player presses the browser's back (the page keeps itself in the history).
void OnBack(std::function<void()> action);
/// Tells the page one frame took `workMs` of the main thread, `intervalMs` after the one before.
void FrameDrawn(double workMs, double intervalMs);
/// Replaces the canvas with `message` (no WebGL 2, a failed start).
void ShowError(const std::string& message);
/// The game quit: the page says so.
void ShowClosed();

}  // namespace WebPage
