#pragma once
// The catalogue text format shared by the template list, the resource queue list and the manual list:
// <data><entry name="HomePanel" path="Assets/..."/>...</data>; the entries' tag names are not read.
#include <map>
#include <stdexcept>
#include <string>

class ResCatalog {
public:
    /// A catalogue that cannot be read; the message names the file and what is wrong.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Name → loader key; a later entry with the same name replaces an earlier one.
    /// `shown` names the catalogue in messages. Throws Error on bad XML, a wrong root or an entry without
    /// a "name" or a "path".
    static std::map<std::string, std::string> Parse(const std::string& text, const std::string& shown);
};
