#pragma once
// The material editor "素材　/ フォルダー　の編集" without widgets: one member
// record shown as the editor's fields and taken back from them.
#include <string>

#include "shared/core/TreeLine.h"

// The editor's fields. `type` and `kind` are the chosen entries of the type
// and kind boxes (both hold the nine type labels).
struct TSozaiFields {
    bool folder = false, info = false, sakujo = false;
    int type = 0, kind = 0;
    int renban = 0, oyaNo = 0, rootNo = 0;
    std::string ymd, user, name, path, title, comment, page;
};

class TSozaiEdit {
public:
    // Loads a record (SozaiToEdit).
    void Load(const TArCommon& rec);
    // The record back from the fields: texts are cut at their widths with
    // whole characters; a date text that cannot be read keeps the loaded
    // date. The type is the chosen type; the kind is the one last chosen in
    // the kind box, else the loaded record's own.
    TArCommon Record() const;

    // Choosing a type moves the kind box to the same entry (shown) without
    // changing the kind that is stored.
    void SelectType(int type);
    // Choosing a kind sets the stored kind.
    void SelectKind(int kind);
    // The kind box's shown entry.
    int ShownKind() const { return shownKind_; }

    TSozaiFields fields;

private:
    TArCommon loaded_ = ZeroRecord();
    int shownKind_ = 0;
    bool kindChosen_ = false;
};
