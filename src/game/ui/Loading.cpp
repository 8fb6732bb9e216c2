/*
 * Runs the start-up bar and the smoke as two endless routines started together. Progress shows
 * elapsed time times a random factor for the first second, then follows the percentage from
 * ResCache. Smoke spawns a puff every 0.3 s. Update advances the clock that Progress reads and
 * watches for a resource fault, which it puts on screen once.
 */
#include "game/ui/Loading.h"

#include <random>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/resources/ResCache.h"

namespace {
// The seed is fixed, so each run of the program draws the same series of factors.
std::mt19937& Rng() {
    static std::mt19937 rng(20261222u);
    return rng;
}
}  // namespace

void Loading::OnStart() {
    SetBar(0);
    m_isFakeProgress = true;
    m_elpasedTime = 0;
    StartRoutine(Progress());
    StartRoutine(Smoke());
}

void Loading::Update() {
    m_elpasedTime += GetWorld().time.delta;
    // A fault can turn up at any time during loading, hence the look each frame; the flag keeps
    // later frames from adding another panel.
    if (!faultShown_ && ResCache::Instance && !ResCache::Instance->Fault().empty())
        ShowFault(ResCache::Instance->Fault());
}

void Loading::ShowFault(const std::string& fault) {
    faultShown_ = true;
    qe::Object* panel = GetObject().CreateChild("Fault");
    auto* rect = panel->AddComponent<qe::RectTransform>();
    rect->StretchOverParent();
    auto* text = panel->AddComponent<qe::Text>();
    text->text = std::string(kFault) + "\n" + fault;
    text->fontSize = 28;
    text->alignment = qe::TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
}

float Loading::Bar() const {
    return m_Slider ? m_Slider->Value() : 0;
}

void Loading::SetBar(float v) {
    if (qe::Slider* s = m_Slider.Get()) s->SetValue(v);
}

qe::Routine Loading::Progress() {
    co_await qe::NextFrame();
    // With a factor of 0.5 the bar stands near 0.5 when the first second ends.
    float f = std::uniform_real_distribution<float>(kFakeFactorMin, kFakeFactorMax)(Rng());
    while (m_elpasedTime <= kFakeSeconds) {
        SetBar(m_elpasedTime * f);
        co_await qe::NextFrame();
    }
    m_isFakeProgress = false;
    for (;;) {
        float real = ResCache::Instance ? ResCache::Instance->percent() : 0;
        float shown = Bar();
        // With 0.5 shown and 0.3 real, the bar creeps by 0.001 a frame rather than falling back.
        // From 0.95 on it waits until the real share is higher.
        if (real > shown)
            SetBar(real);
        else if (shown < kCreepLimit)
            SetBar(shown + kCreep);
        co_await qe::NextFrame();
    }
}

qe::Routine Loading::Smoke() {
    for (;;) {
        Puff();
        co_await qe::WaitSeconds(kSmokeEvery);
    }
}

void Loading::Puff() {
    qe::Object* tpl = m_pfSmoke.Get();
    if (!tpl) return;
    // The copy goes under the template's own parent, so it starts from the same place; it is
    // switched on below because the template is hidden.
    qe::Object* puff = GetWorld().Instantiate(*tpl, tpl->Parent());
    puff->transform().SetLocalScale(qe::Vec3(kSmokeStartScale));
    puff->SetActive(true);
    // UI puffs move by their anchored position, which the layout keeps; anything else by its local position.
    std::function<qe::Vec3()> get = [puff] { return puff->transform().LocalPosition(); };
    std::function<void(qe::Vec3)> set = [puff](qe::Vec3 p) { puff->transform().SetLocalPosition(p); };
    if (auto* rect = puff->GetComponent<qe::RectTransform>()) {
        get = [rect] { return qe::Vec3(rect->AnchoredPosition(), 0); };
        set = [rect](qe::Vec3 p) { rect->SetAnchoredPosition({p.x, p.y}); };
    }
    // Read through the same getter the tween uses, so the waypoints, up to 100 left and 70 up, are
    // in the space that set writes.
    const qe::Vec3 at = get();
    std::vector<qe::Vec3> path = {at + qe::Vec3(-40, 20, 0), at + qe::Vec3(-70, 30, 0),
                                  at + qe::Vec3(-100, 70, 0)};
    // Growth and path share 0.75 s, then an image fades for 0.06 s. With a new puff every 0.3 s,
    // two or three are alive at once.
    qe::Sequence s = qe::Sequence::Create(puff);
    s.Append(qe::Tween::Scale(puff, kSmokeEndScale, kSmokeSeconds))
        .Join(qe::Tween::Path(puff, get, set, std::move(path), kSmokeSeconds));
    if (auto* image = puff->GetComponent<qe::Image>()) s.Append(qe::Fade(image, 0.0f, kSmokeFadeSeconds));
    // Destruction comes last because the steps before it still work on the puff.
    s.AppendCallback([puff] { puff->GetWorld()->Destroy(puff); });
}
