#pragma once
// The two main catalogues and the start-up loading: the whole template list first (the loading screen shows
// its share), a short pause, the selected car skin and terrain set, then the puzzle scene opens while the
// resource queue list loads behind it, the first screens' resources first.
// Also holds the city catalogue texts, which the player data reads when it is made.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ResCache : public qe::Component {
public:
    static constexpr float kMainSceneDelay = 1.5f;
    static constexpr const char* kMainScene = "Quillon/Scenes/MainScene";

    static inline ResCache* Instance = nullptr;

    // Scene settings: the loader keys of the catalogue texts.
    std::string m_resListKey;
    std::string m_resQueueListKey;
    std::string m_buildCatalogKey;
    std::string m_buildSceneAreaCatalogKey;

    /// The city catalogue texts, read when this component is created (empty while no key is set).
    std::string m_buildCatalogText;
    std::string m_buildSceneAreaCatalogText;

    /// Share of the template list loaded so far, 0..1.
    float percent() const { return _percent; }
    /// Why the start-up cannot go on (a catalogue that does not read); empty while all is well.
    const std::string& Fault() const { return fault_; }
    /// The key of a name of the template list, else of the resource queue list; throws std::out_of_range
    /// "unknow key:<name>!" for any other name.
    std::string GetValue(const std::string& name) const;
    bool Contains(const std::string& name) const {
        return m_dict.contains(name) || m_resQueueDict.contains(name);
    }

    /// The names loaded first behind the puzzle scene, in order: the win panel while the tutorial is played,
    /// the selected pedestrian and trail (none for trail 0), then the common level pieces.
    static std::vector<std::string> PriorityNames(int level, int personIndex, int particleIndex);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

protected:
    float _percent = 0;

private:
    qe::Routine LoadTemplateList();
    qe::Routine LoadMainScene();
    void StartLoadResQueue();
    qe::Routine LoadResQueue(std::vector<std::string> keys);
    void LoadAllQueued();
    /// The text behind a catalogue key, or "" (with an error) when it cannot be read.
    std::string ReadCatalogText(const std::string& key) const;

    std::map<std::string, std::string> m_dict;
    std::map<std::string, std::string> m_resQueueDict;
    std::string _resListText;
    std::string _resQueueListText;
    std::string fault_;
};
