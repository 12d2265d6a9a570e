/*
 * Holds constant tables and no logic. The property panel is spread over three arrays that share
 * the tab index: PropertyTabName, PropertyRowCount and PropertyDefTable, so adding or moving a tab
 * touches all three. Rows are addressed by position, and captions are no substitute for it:
 * "Header" is both tab 3 row 13 and tab 4 row 22. Inserting a row renumbers those below it. The
 * include matters for linking too, since a const at namespace scope stays private to its source
 * file unless an extern declaration comes first.
 */
#include "shared/core/FuConst.h"

// The third string packs extensions without dots, separated by ";", so it has to be split before
// comparing: row 0 lists "ent" alone, rows 1 and 2 also "ess" and "ext". Folders below the root
// use "/", as in TransferFolderTable[1][1], "User/Model".
const char* const TransferFolderTable[3][4] = {
    {"パターン", "Pattern", "ent", "PATTERN"},
    {"モデル", "User/Model", "ent;ess;ext", "MODEL"},
    {"デモ", "User/Demo", "ent;ess;ext", "DEMO"},
};

// Bare names without a path: "Demo" and "Model" lack the "User/" prefix they have in
// TransferFolderTable.
const char* const SampleFolderTable[5] = {"Form", "Demo", "Samp", "Model", "Site"};

// Indexes run from 0 to 12. No topic equals a help category in PropertyDefTable, so one cannot
// serve as the key to the other.
const char* const HelpTopicTable[13] = {
    "メイン画面", "設定画面", "アイテムリスト", "レイアウト編集", "プロパティ",
    "エントリ選択", "アイテム編集", "ウィザード", "テーブル調整", "画像選択",
    "色選択", "パターン定義", "カレンダー",
};

const char* const DatabaseKindTable[5] = {"Access", "Oracle", "Sybase", "SQLBase", "Postgress"};

// Names are lower case and without angle brackets. "b" is also the start of "big" and "br", so a
// match has to compare the whole name.
const char* const SmallTagTable[5] = {"b", "big", "br", "font", "small"};

// Tab 2 is PropertyTabName[1], "HTML". "Record" is in mixed case, unlike the other three, which
// matters to an exact comparison.
const char* const PropertyTabName[kPropertyTabs] = {"SYSTEM", "HTML", "TABLE", "Record"};

// Each count is the last row in use, not the number of filled rows: tab 2 counts its blank row 22,
// and tab 4 its blank rows 8 and 9. Tab 3 stops at 21, leaving PropertyDefTable[2][21] and [2][22]
// out. No count may exceed kPropertyTabRows. Blank rows are written out as empty strings because a
// row left off the end would hold null pointers.
const int PropertyRowCount[kPropertyTabs] = {23, 22, 21, 23};

// Rows 14 and 16 of tab 2 carry "$VER" and "HTML" in their third string; as
// edit rows they still start empty.
const TPropertyDef PropertyDefTable[kPropertyTabs][kPropertyTabRows] = {
    {  // tab 1, "SYSTEM", 23 rows used
        {"保存ディレクトリ", "", "", "データファイル"},  // 1
        {"保存ファイル名１", "", "", "データファイル"},  // 2
        {"   種別", "S", "TEXT;FIREBIRD;EXCEL", "データファイル"},  // 3
        {"   保存順(1)", "C", "降順", "データファイル"},  // 4
        {"保存ファイル名２", "", "", "データファイル"},  // 5
        {"   保存順(2)", "C", "降順", "データファイル"},  // 6
        {"保存ファイル名３", "", "", "データファイル"},  // 7
        {"   保存順(3)", "C", "降順", "データファイル"},  // 8
        {"PageBreak件数", "N", "20", "データ表示"},  // 9
        {"       表示順", "C", "逆順", "データ表示"},  // 10
        {"Sort 第１フィールド", "N", "0", "データ表示"},  // 11
        {"Sort 第２フィールド", "N", "0", "データ表示"},  // 12
        {"Refresh", "N", "0", "タグ"},  // 13
        {"重複登録抑止", "N", "1", "データ表示"},  // 14
        {"システムメッセージ", "", "", "HTML表示"},  // 15
        {"Target Option", "", "", "タグ"},  // 16
        {"認証(エントリ)", "", "", "認証"},  // 17
        {"   データファイル", "", "", "認証"},  // 18
        {"   保存期限", "", "", "認証"},  // 19
        {"   ＩＤ名称", "", "", "認証"},  // 20
        {"   Jump(Entry)", "", "", "認証"},  // 21
        {"IPアクセス不許可", "", "", "アクセス制限"},  // 22
        {"IPアクセス許可", "", "", "アクセス制限"},  // 23
    },
    {  // tab 2, "HTML", 22 rows used
        {"<TITLE>", "", "", "タグ"},  // 1
        {"<HEAD>", "", "", "タグ"},  // 2
        {"<META>Abstract", "", "", "タグ"},  // 3
        {"<BODY>Color", "", "", "タグ"},  // 4
        {"      Image", "", "", "タグ"},  // 5
        {"      Text", "", "", "タグ"},  // 6
        {"      Link", "", "", "タグ"},  // 7
        {"      ALink", "", "", "タグ"},  // 8
        {"      VLink", "", "", "タグ"},  // 9
        {"      Visit", "", "", "タグ"},  // 10
        {"<BASE>HREF", "", "", "タグ"},  // 11
        {"      TARGET", "", "", "タグ"},  // 12
        {"ALIGN", "S", " ;LEFT;CENTER;RIGHT", "タグ"},  // 13
        {"PageInfo    ", "", "$VER", "HTML表示"},  // 14
        {"ページタイトル", "", "", "HTML表示"},  // 15
        {"組込HTML_DIR", "", "HTML", "HTML表示"},  // 16
        {"組込HTML", "", "", "HTML表示"},  // 17
        {"組込位置", "", "", "HTML表示"},  // 18
        {"タグ禁止レベル", "", "", "タグ"},  // 19
        {"XML", "S", " ;DTD;XSL(Plain);XSL(Table)", "XML"},  // 20
        {"XMLパラメータ", "", "", "XML"},  // 21
        {"", "", "", ""},  // 22
        {"", "", "", ""},  // 23, not used
    },
    {  // tab 3, "TABLE", 21 rows used
        {"Align", "S", " ;LEFT;CENTER;RIGHT", "TABLE"},  // 1
        {"BackGround", "", "", "TABLE"},  // 2
        {"BGColor", "", "", "TABLE"},  // 3
        {"Border", "N", "1", "TABLE"},  // 4
        {"BorderColor", "", "", "TABLE"},  // 5
        {"Width", "", "", "TABLE"},  // 6
        {"Height", "", "", "TABLE"},  // 7
        {"CellPadding", "", "", "TABLE"},  // 8
        {"CellSpacing", "", "", "TABLE"},  // 9
        {"Footer", "", "", "TABLE"},  // 10
        {"Font", "", "", "TABLE"},  // 11
        {"NoList", "", "", "データ一覧"},  // 12
        {"Header", "", "", "データ一覧"},  // 13
        {"HeadColor", "", "", "データ一覧"},  // 14
        {"Option", "", "", "TABLE"},  // 15
        {"    全Tableに", "C", "有効", "TABLE"},  // 16
        {"TwoTone1", "", "", "データ一覧"},  // 17
        {"TwoTone2", "", "", "データ一覧"},  // 18
        {"ListAlign", "S", " ;LEFT;CENTER;RIGHT", "データ一覧"},  // 19
        {"Data Link", "", "", "TABLE"},  // 20
        {"Listﾌｨｰﾙﾄﾞ", "", "", "データ一覧"},  // 21
        {"", "", "", ""},  // 22, not used
        {"", "", "", ""},  // 23, not used
    },
    {  // tab 4, "Record", 23 rows used
        {"Select", "", "", "データベース（SQL)"},  // 1
        {"From(DB)", "", "", "データベース（SQL)"},  // 2
        {"Where", "", "", "データベース（SQL)"},  // 3
        {"OrderBy", "", "", "データベース（SQL)"},  // 4
        {"JavaScript", "", "", "JavaScript"},  // 5
        {"JavaValue", "", "", "JavaScript"},  // 6
        {"JavaSource", "", "", "JavaScript"},  // 7
        {"", "", "", ""},  // 8
        {"", "", "", ""},  // 9
        {"フォーム文", "", "", "レコード処理"},  // 10
        {"コマンド", "", "", "レコード処理"},  // 11
        {"モバイル対応", "", "", "メール転送"},  // 12
        {"非表示Field", "", "", "メール転送"},  // 13
        {"見出し非表示", "C", "(項目名)を非表示", "メール転送"},  // 14
        {"From(Mail)", "", "", "メール転送"},  // 15
        {"FromName", "", "", "メール転送"},  // 16
        {"To", "", "", "メール転送"},  // 17
        {"Cc", "", "", "メール転送"},  // 18
        {"Bcc", "", "", "メール転送"},  // 19
        {"ReplyTo", "", "", "メール転送"},  // 20
        {"Subject", "", "", "メール転送"},  // 21
        {"Header", "", "", "メール転送"},  // 22
        {"Footer", "", "", "メール転送"},  // 23
    },
};
