#pragma once
// Readers of the two city catalogues: the buildings of every city (root "BuildData") and the centres of
// their areas (root "AreaData"), with the checks the city relies on.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/city/AreaData.h"
#include "game/city/BuildData.h"

class BuildCatalog {
public:
    /// A catalogue that cannot be used; the message names the file and the entry.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Buildings by id; an id met twice keeps the later entry. `shown` names the file in messages; `order`,
    /// when given, receives every entry's id in document order. Throws Error on bad XML, a wrong root, a
    /// child that is no element, a missing or unparsable number.
    static std::map<int, BuildData> ParseBuildData(const std::string& text, const std::string& shown,
                                                   std::vector<int>* order = nullptr);
    /// Areas in document order. Throws Error as ParseBuildData.
    static std::vector<AreaData> ParseAreaData(const std::string& text, const std::string& shown);

    /// Every fault the city cannot live with, one line each, naming the entry: ids (`order`, as read) not
    /// exactly 1..N or met twice, prerequisites that do not exist, a (city, area) pair without an area
    /// entry, footprint types outside 1..4.
    static std::vector<std::string> Check(const std::vector<int>& order,
                                          const std::map<int, BuildData>& builds,
                                          const std::vector<AreaData>& areas, const std::string& shown);

    /// Both catalogues read and checked; throws Error with every fault when any is found.
    static void Load(const std::string& buildText, const std::string& buildShown, const std::string& areaText,
                     const std::string& areaShown, std::map<int, BuildData>& builds,
                     std::vector<AreaData>& areas);
};
