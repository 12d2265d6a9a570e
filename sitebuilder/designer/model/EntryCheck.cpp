/*
 * Walks the entry's item table from row 1 to glCount and brings groups, member fields, field
 * numbers and texts into line, changing the rows in place. The steps share no state but the model.
 * Order still matters: the last group number of the radio walk is handed to the option walk, and
 * member fields are cleared before field numbers are given out. CheckFMNumber and
 * OpensRecordsToAll only read, and findings come back as a message or a result, with no step
 * stopping the others.
 */
#include "sitebuilder/designer/model/EntryCheck.h"

#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/ItemListView.h"

bool OpensRecordsToAll(const TEntryModel& model) {
    // Any text in the authentication value settles the question before an item is looked at.
    if (!model.props.Value(1, "認証(エントリ)").empty()) return false;
    // 変更, 変更(#MATCH), 登録or変更, 呼出 (three), 削除 (two), データ一覧, ソート一覧, 検索.
    static const std::string_view kRecordButtons[] = {ATTR_CHANGE,      ATTR_CHANGE_MATCH, ATTR_REGISTER_OR_CHANGE,
                                                      ATTR_CALL,        ATTR_CALL_MATCH,   ATTR_CALL_2ND,
                                                      ATTR_DELETE,      ATTR_DELETE_MATCH, ATTR_RECORD_LIST,
                                                      ATTR_SORT_LIST,   ATTR_SEARCH};
    for (int i = 1; i <= model.glCount && i < static_cast<int>(model.arForm.size()); ++i) {
        const TArFormData& it = model.arForm[static_cast<std::size_t>(i)];
        // The codes count for submit buttons only; the same attribute on another kind of item is
        // passed over.
        if (KindOf(it[FM_TYPE]) != KIND_SUBMIT) continue;
        for (const std::string_view code : kRecordButtons)
            if (it[FM_ZOKUSEI] == code) return true;
    }
    return false;
}

// The regrouping walks of shared/core with this check's rules: an owner of
// attribute "450" starts no group, so its members join the group before;
// a member before any owner takes the group the walk starts with (0 for the
// radios, the radios' last group for the options).
int TEntryCheck::HenseiRadioGroup() {
    Log("HenseiRadioGroup ");
    TGroupWalk walk(false);
    for (int i = 1; i <= model_.glCount; ++i) {
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        const TItemKind kind = KindOf(r[FM_TYPE]);
        if (kind == KIND_RDGRP && r[FM_ZOKUSEI] != ATTR_DATA_FILE) {
            walk.Owner(i, r);
        } else if (kind == KIND_RADIO) {
            walk.Member(r);
            Log(" =>  Group:" + std::to_string(walk.Group()));
        }
    }
    // The caller passes this on to HenseiSelectOption, which goes on counting from it.
    return walk.Group();
}

// `group` goes in as the last number used so far and comes out as the last one after the options.
void TEntryCheck::HenseiSelectOption(int& group) {
    Log("HenseiSelectOption  " + std::to_string(group));
    TGroupWalk walk(true, group);
    for (int i = 1; i <= model_.glCount; ++i) {
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        const TItemKind kind = KindOf(r[FM_TYPE]);
        if (kind == KIND_SELECT && r[FM_ZOKUSEI] != ATTR_DATA_FILE) {
            walk.Owner(i, r);
            Log("選択項目[" + std::to_string(i) + "]:" + std::to_string(walk.Group()));
        } else if (kind == KIND_OPTION) {
            walk.Member(r);
            Log("選択肢[" + std::to_string(i) + "]:group:" + std::to_string(walk.Group()));
        }
    }
    group = walk.Group();
    Log("  END");
}

void TEntryCheck::ItemFieldClearValid() {
    Log("ItemFieldClearValid");
    for (int i = 1; i <= model_.glCount; ++i) {
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        if (!IsMemberKind(KindOf(r[FM_TYPE]))) continue;
        // "0" and "-1" survive as they are; another value such as "1" is emptied. FileAutohensei
        // later skips "0" but fills an empty file number, so the two must not be mixed up.
        if (r[FM_FILE] != "0" && r[FM_FILE] != "-1") r[FM_FILE].clear();
        r[FM_LINK].clear();
        r[FM_FIELD].clear();
    }
}

// Keeps one running count per data file. Without `renumberAll`, fields "", "5", "" of one file
// become 1, 5, 6; with it they become 1, 2, 3.
void TEntryCheck::FileAutohensei(bool renumberAll) {
    Log("FileAutohensei");
    int counter[3] = {0, 0, 0};
    const TItemListView list(model_, expanded_);
    for (int i = 1; i <= model_.glCount; ++i) {
        // A folded member takes no number, so the result depends on whether the list is expanded.
        if (list.IsFolded(i)) continue;
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        if (IsNoInputType(r[FM_TYPE])) continue;
        int file = 0;
        if (r[FM_FILE] == "0") continue;
        if (r[FM_FILE].empty()) {
            r[FM_FILE] = "1";
            file = 1;
            Log("arForm[" + std::to_string(i) + "][FM_FILE]:1");
        } else if (!TryStrToInt(r[FM_FILE], file)) {
            continue;
        }
        // Numbers outside 0 to 2, such as 3 or -1, share the count in slot 0, which also keeps the
        // index within the array.
        int& count = counter[file >= 0 && file <= 2 ? file : 0];
        const int existing = renumberAll ? 0 : StrToIntDef(r[FM_FIELD], 0);
        // An equal number moves on as well, so a duplicate is resolved: fields "2", "2" become 2,
        // 3. A higher one stays, and the count jumps up to it.
        if (count >= existing) {
            ++count;
            r[FM_FIELD] = std::to_string(count);
        } else {
            count = existing;
        }
        Log("  fieldnum[" + std::to_string(file) + "]:" + std::to_string(count));
    }
    Log("  End FileAutoHensei");
}

std::string TEntryCheck::CheckFMNumber() const {
    Log(".CheckFMNumber");
    std::string message;
    for (int i = 1; i <= model_.glCount; ++i) {
        const std::string& no = model_.arForm[static_cast<std::size_t>(i)][FM_NO];
        // Text that is no number reads as 0, which no row has, so it is reported too. Each
        // mismatch overwrites the message before it but is logged on its own.
        if (StrToIntDef(no, 0) != i) {
            message = "整合性チェック・エラー :" + std::to_string(i) + "　FM_NO:" + no + " ";
            Log(message);
        }
    }
    return message;
}

bool TEntryCheck::TabCharCheck(std::string& message) {
    for (int i = 1; i <= model_.glCount; ++i) {
        for (int c = 1; c <= FM_COL19; ++c) {
            std::string& v = model_.arForm[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            const std::size_t tab = v.find('\t');
            if (tab == std::string::npos) continue;
            // Erases from the TAB to the end, so "ab\tcd" becomes "ab" and a second TAB needs no
            // further search.
            v.erase(tab);
            message = "★★★★エラー タブ文字 [" + std::to_string(i) + "][" + std::to_string(c) + "]:" + v;
            Log(message);
        }
    }
    // Cuts do not change the result. `message` is left as it came in when no TAB was found, so the
    // caller passes an empty string to tell the difference.
    return true;
}
