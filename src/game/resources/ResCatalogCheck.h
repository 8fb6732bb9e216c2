#pragma once
// The content check of the resource catalogues: every name the game builds or asks for by a literal is in
// the catalogue its loader reads (or in the pending list, for assets still to be made), and every catalogue
// entry's key loads. The catalogues are the ones the first scene names.
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"

class ResCatalogCheck {
public:
    static constexpr const char* kPendingList = "Assets/Quillon/Config/PendingResList.xml";

    /// Which catalogue a request can be answered from.
    enum class Need {
        Resident,    ///< fetched at once through ResMgr or UIMgr: the template list
        Catalogued,  ///< fetched asynchronously through ResMgr or UIMgr: the template or resource queue list
        Queue,       ///< the priority queue: the resource queue list
        Manual,      ///< ManualCache: the manual list
    };
    struct Request {
        std::string name;
        Need need;
        std::string
            from;  ///< what asks for it: "ManualCache::GetCarResKeys", "src/game/hud/HomePanel.cpp:41"
    };
    struct Report {
        std::vector<std::string> errors;
        std::vector<std::string> pending;  ///< requested names whose assets are still to come
        int entries = 0;                   ///< catalogue entries checked
        int requests = 0;
    };

    /// The names the code builds: car skins, terrain sets and the priority queue for every selection.
    static std::vector<Request> BuiltNames();
    /// The names passed as string literals to the loaders in the sources under `sourceDir`.
    static std::vector<Request> RequestsInSource(const std::string& sourceDir);
    /// Checks the first scene's catalogues against `requests`.
    static Report Run(const qe::AssetLoader& loader, const std::vector<Request>& requests);
};
