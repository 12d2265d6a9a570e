#pragma once
// The user list ("UserList.dat" in <system root>/User): one user folder a
// line, the name, a TAB and "on" when the user is checked.
#include <string>
#include <vector>

#include "sitebuilder/site/SiteKinds.h"

class TUserList {
public:
    struct Item {
        std::string name;
        bool on = false;
    };
    std::vector<Item> items;
    TLogFn log;

    // LoadCheckList: each line's text before its first TAB, checked when the
    // rest is exactly "on" (a line without TAB: the whole line, unchecked).
    bool LoadCheckList(const std::string& file, std::string& message);
    // MakeUserList: the sub-folders of `userDir` in name order, without the
    // reserved names (Entry, Data, HTML, Module, Images, XML, Site, User, any
    // case), unchecked. True when one was added.
    bool MakeUserList(const std::string& userDir);
    // SaveCheckList: the file rewritten from the list (atomically).
    bool SaveCheckList(const std::string& file, std::string& message) const;
};
