/*
 * Shows one message at a time on a single background object, reached through Instance. Tips resets
 * the background, then runs a sequence that lifts and fades it and finally hides it.
 */
#include "game/ui/ToastUtils.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

void ToastUtils::OnCreate() {
    Instance = this;
    if (qe::Object* bg = m_BgTransform.Get()) {
        bg->SetActive(false);
        m_CanvasGroup = bg->GetComponent<qe::CanvasGroup>();
    }
}

void ToastUtils::OnDestroy() {
    // Another instance may have taken over since; its registration must stay.
    if (Instance == this) Instance = nullptr;
}

void ToastUtils::Tips(const std::string& msg) {
    qe::Object* bg = m_BgTransform.Get();
    if (!bg) return;
    GetObject().SetAsLastSibling();
    // The old sequence must end first, or it would go on moving and fading the background under
    // the new message.
    if (bAniming) m_Tween.Kill(false);
    if (qe::Text* tip = m_lbTip.Get()) tip->text = msg;
    bg->SetActive(true);
    bg->transform().SetLocalScale({1, 1, 1});
    // A finished toast leaves the background 180 higher and, with a group, at alpha 0.6. The rise
    // is relative, so without this reset each toast would start where the last one ended.
    if (auto* rect = bg->GetComponent<qe::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    qe::CanvasGroup* group = m_CanvasGroup.Get();
    if (group) group->alpha = 1;

    qe::Ref<ToastUtils> self(this);
    m_Tween = qe::Sequence::Create(bg);
    m_Tween.Append(
        qe::Tween::LocalMove(bg, {0, kRise, 0}, kRiseSeconds).SetRelative().SetEase(qe::Ease::Linear));
    if (group) m_Tween.Join(qe::Fade(group, kFadeTo, kRiseSeconds));
    m_Tween.AppendInterval(kLinger).AppendCallback([self, bg] {
        bg->SetActive(false);
        if (self) self->bAniming = false;
    });
    m_Tween.SetUnscaled();
    bAniming = true;
}
