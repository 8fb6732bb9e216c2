#pragma once
// One page of the skin screen: the skins of one kind, in id order, and which of them is current.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/meta/SkinInfo.h"

class SkinItem;

class TabContent : public qe::Component {
public:
    static constexpr size_t kMaxItems = 10;

    std::vector<qe::Ref<SkinItem>> m_items;

    /// Takes the page's items (its SkinItem children, in order) and gives each the catalogue entry of the
    /// same position; items past the catalogue are hidden.
    void Bind(const std::vector<SkinInfo>& catalogue);
    /// `index` current, the other unlocked ones selectable, the rest locked.
    void Init(int index);
    /// Makes `index` the current skin of `kind` and re-marks the items.
    void Selecte(SkinType kind, int index);

    /// The stored current skin of `kind`.
    static int CurrentIndex(SkinType kind);
    static void SetCurrentIndex(SkinType kind, int index);
};
