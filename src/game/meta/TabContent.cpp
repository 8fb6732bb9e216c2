/*
 * Keeps one page of skin tiles in step with the catalogue and the stored choice. Bind must come
 * first, since it builds the tile list that Init marks. Selecting stores the new index and then
 * marks the whole list again, while the static helpers map a kind to its stored index and need no
 * page.
 */
#include "game/meta/TabContent.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/data/DataMgr.h"
#include "game/meta/SkinItem.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"

void TabContent::Bind(const std::vector<SkinInfo>& catalogue) {
    m_items.clear();
    for (SkinItem* item : GetObject().GetComponentsInChildren<SkinItem>(true)) {
        // The list's size doubles as the catalogue position. With 6 entries and 8 tiles, the first
        // six are filled; the last two both see position 6 and are hidden.
        size_t i = m_items.size();
        if (i >= kMaxItems) break;
        bool listed = i < catalogue.size();
        if (listed) item->m_SkinInfo = catalogue[i];
        item->GetObject().SetActive(listed);
        if (listed) m_items.emplace_back(item);
    }
}

void TabContent::Init(int index) {
    if (DontDestroy::bLogDebug && (index < 0 || size_t(index) >= m_items.size()))
        qe::Log::Error(qe::Format("carIndex:{0} error!", index));
    for (size_t i = 0; i < m_items.size(); ++i) {
        SkinItem* item = m_items[i].Get();
        if (!item) continue;
        // The current index is tested before the lock, so that tile shows as selected without
        // asking whether it is unlocked.
        ItemState state = int(i) == index    ? ItemState::UnlockAndSelected
                          : item->IsUnlock() ? ItemState::UnlockButUnSelected
                                             : ItemState::Locked;
        item->Init(this, state);
    }
}

void TabContent::Selecte(SkinType kind, int index) {
    SetCurrentIndex(kind, index);
    // Re-marking every tile also turns the previously selected one back to selectable.
    Init(index);
}

int TabContent::CurrentIndex(SkinType kind) {
    DataMgr* data = App::DataMgr();
    if (!data) return 0;
    switch (kind) {
        case SkinType::Car:
            return data->CarIndex();
        case SkinType::Person:
            return data->PersonIndex();
        case SkinType::Particle:
            return data->ParticleIndex();
    }
    return 0;
}

void TabContent::SetCurrentIndex(SkinType kind, int index) {
    DataMgr* data = App::DataMgr();
    if (!data) return;
    switch (kind) {
        case SkinType::Car:
            data->SetCarIndex(index);
            return;
        case SkinType::Person:
            data->SetPersonIndex(index);
            return;
        case SkinType::Particle:
            data->SetParticleIndex(index);
            return;
    }
    qe::Log::Error("error skinType");
}
