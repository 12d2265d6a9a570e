/*
 * Defines the constant tables of the form model; nothing here runs beyond the compile-time check
 * of the kind table. Some tables are searched by code or keyword, others are read by position, so
 * the row order is part of their meaning. The header must be included first: its extern
 * declarations give these const arrays external linkage, without which other sources could not
 * link to them. Row counts are fixed there too: a surplus row fails to compile, while a missing
 * one leaves null pointers at the end of the table.
 */
#include "shared/core/FmConst.h"

// ---- Item kinds ------------------------------------------------------------------

constexpr TKindDef KindTable[kKindCount] = {
    {"Label", "ラベル", "1", KIND_LABEL},
    {"Text", "テキスト項目", "2", KIND_TEXT},
    {"Memo", "メモエリア", "4", KIND_MEMO},
    {"Submit", "ボタン", "5", KIND_SUBMIT},
    {"Check", "チェックボックス", "7", KIND_CHECK},
    {"RdGrp", "ラジオグループ", "14", KIND_RDGRP},
    {"Radio", "ラジオボタン", "6", KIND_RADIO},
    {"Select", "選択項目", "9", KIND_SELECT},
    {"Option", "----選択肢", "10", KIND_OPTION},
    {"Output", "出力項目", "12", KIND_OUTPUT},
    {"Image", "画像", "8", KIND_IMAGE},
    {"Pattern", "パターン", "11", KIND_PATTERN},
    {"Module", "モジュール", "15", KIND_MODULE},
    {"LabelTx", "ラベル＆テキスト", "0", KIND_LABELTX},
    {"System", "システム条件", "13", KIND_SYSTEM},
};
// With 15 kinds and 13 offered ones, rows 13 and 14 must be LabelTx and System. A kind appended at
// the end or a swap of these two stops the build; the order of the first 13 rows is not checked.
static_assert(KindTable[kDesignerKindCount].kind == KIND_LABELTX && KindTable[kDesignerKindCount + 1].kind == KIND_SYSTEM,
              "the designer offers the kind table's rows before LabelTx and System");

// ---- Attribute tables --------------------------------------------------------------

const TZokuseiDef TextZokuseiTable[30] = {
    {"0", "0", "　"},
    {"300", "0", "演算"},
    {"51", "0", "パスワード（全角）"},
    {"53", "0", "パスワード"},
    {"52", "0", "HIDDEN"},
    {"10", "0", "指定値（テキスト）"},
    {"100", "0", "実数"},
    {"101", "0", "整数"},
    {"350", "0", "金額"},
    {"301", "0", "和暦(Gyy.mm.dd)"},
    {"310", "0", "yy/mm/dd"},
    {"311", "0", "yyyy/mm/dd"},
    {"330", "0", "年"},
    {"331", "0", "月"},
    {"332", "0", "日"},
    {"110", "0", "MIN"},
    {"111", "0", "MAX"},
    {"400", "0", "半角数字"},
    {"401", "0", "半角英字"},
    {"402", "0", "半角英数"},
    {"403", "0", "半角英記号"},
    {"404", "0", "半角数字ハイフン"},
    {"600", "0", "メールアドレス"},
    {"610", "0", "ＵＲＬ"},
    {"710", "0", "全角"},
    {"711", "0", "ひらがな"},
    {"712", "0", "全角カタカナ"},
    {"902", "0", "無変換"},
    {"890", "0", "Refresh"},
    {"901", "0", "アップロード"},
};
// The blank row has code 200 here and in the Output and Select tables, but 0 for Text, Submit,
// Check, Radio, Option and Image.
const TZokuseiDef LabelZokuseiTable[23] = {
    {"200", "", "　"},
    {"201", "2", "メニュー項目"},
    {"202", "", "リンク"},
    {"205", "", "自動リンク表示"},
    {"300", "", "演算"},
    {"350", "", "金額"},
    {"301", "", "和暦年月日"},
    {"302", "", "西暦年月日"},
    {"303", "", "年月日"},
    {"307", "", "月日"},
    {"330", "", "年"},
    {"331", "", "月"},
    {"332", "", "日"},
    {"304", "", "時刻"},
    {"340", "", "カレンダー"},
    {"52", "", "HIDDEN"},
    {"345", "", "フレーム用"},
    {"902", "", "無変換"},
    {"370", "", "ページヘッダー"},
    {"373", "", "ページフッター"},
    {"203", "", "レコードヘッダー"},
    {"204", "", "レコードフッター"},
    {"334", "", "MESSAGE"},
};
// A code has no meaning without the item kind: 303 is "月日" here but "年月日" for a Label, and 304 is
// "月日時分" here but "時刻" there. Look a code up only in the table of its own kind.
const TZokuseiDef OutputZokuseiTable[20] = {
    {"200", "", "　"},
    {"300", "", "演算"},
    {"350", "", "金額"},
    {"301", "", "和暦年月日"},
    {"302", "", "西暦年月日"},
    {"306", "", "年月日(曜日)"},
    {"303", "", "月日"},
    {"304", "", "月日時分"},
    {"305", "", "時刻（フル）"},
    {"830", "", "更新時刻"},
    {"831", "", "マッチングファイル"},
    {"720", "HTTP_USER_AGENT", "AGENT"},
    {"721", "HTTP_REFERER", "REFERER"},
    {"722", "REMOTE_HOST", "REMOTE"},
    {"723", "HTTP_X_FORWARDED_FOR", "PROXY"},
    {"701", "", "レコード件数"},
    {"245", "", "文字色"},
    {"246", "", "背景色"},
    {"740", "", "レコード値取得"},
    {"397", "", "<TABLE>"},
};
// These codes overlap with those of Text: 10 lists records for a button, but demands equality with
// a related item for a text. The codes of older entries (12, 19 and 25) have no row, so a search
// for them finds nothing.
const TZokuseiDef SubmitZokuseiTable[27] = {
    {"0", "", "　"},
    {"1", "", "登録"},
    {"18", "", "変更"},
    {"26", "", "変更(#MATCH)"},
    {"2", "", "登録or変更"},
    {"3", "", "入力チェック"},
    {"4", "", "入力内容表示"},
    {"5", "", "画面消去"},
    {"6", "", "RESET"},
    {"7", "", "呼出"},
    {"17", "", "呼出(#MATCH)"},
    {"27", "", "呼出(#2ND)"},
    {"8", "", "削除"},
    {"20", "", "削除(#MATCH)"},
    {"10", "", "データ一覧"},
    {"21", "", "ソート一覧"},
    {"11", "", "検索"},
    {"13", "", "エントリ呼出"},
    {"24", "", "エントリ切替"},
    {"23", "", "全連動"},
    {"9", "", "ジャンプ(汎用)"},
    {"32", "", "メール転送"},
    {"41", "", "アップロード"},
    {"22", "", "JUMP(エントリ)"},
    {"16", "", "項目セット"},
    {"40", "", "ファイルリスト"},
    {"38", "", "外部プログラム"},
};
// Codes 841 and 842, which the header also gives to Check items, have no row here.
const TZokuseiDef CheckZokuseiTable[7] = {
    {"0", "", "　"},
    {"880", "", "昇順"},
    {"881", "", "降順"},
    {"882", "", "COOKIE使用"},
    {"883", "", "ファイル指定値"},
    {"884", "", "ボタン実行ＯＫ"},
    {"885", "", "画像リスト表示"},
};
// The action rows repeat codes and texts of the Submit table, so a change to one belongs in both,
// and in the Option table.
const TZokuseiDef RadioZokuseiTable[10] = {
    {"0", "", "　"},
    {"871", "", "SORT-1"},
    {"872", "", "SORT-2"},
    {"1", "", "登録"},
    {"18", "", "変更"},
    {"26", "", "変更(#MATCH)"},
    {"7", "", "呼出"},
    {"17", "", "呼出(#MATCH)"},
    {"8", "", "削除"},
    {"20", "", "削除(#MATCH)"},
};
const TZokuseiDef SelectZokuseiTable[14] = {
    {"200", "", ""},
    {"450", "", "データファイル"},
    {"903", "", "エントリ"},
    {"452", "", "モジュール"},
    {"453", "", "データ一覧"},
    {"340", "", "カレンダー"},
    {"320", "", "年"},
    {"321", "", "月"},
    {"322", "", "日"},
    {"245", "", "フォント色"},
    {"246", "", "背景色"},
    {"257", "", "検索条件(AND OR)"},
    {"255", "", "関連ALIAS"},
    {"256", "", "関連ALIAS(File）"},
};
const TZokuseiDef OptionZokuseiTable[8] = {
    {"0", "", "　"},
    {"1", "", "登録"},
    {"18", "", "変更"},
    {"26", "", "変更(#MATCH)"},
    {"7", "", "呼出"},
    {"17", "", "呼出(#MATCH)"},
    {"8", "", "削除"},
    {"20", "", "削除(#MATCH)"},
};
const TZokuseiDef ImageZokuseiTable[4] = {
    {"0", "", "　"},
    {"202", "", "リンク"},
    {"252", "", "可変"},
    {"256", "", "関連Alias(File)"},
};
// This table and the RdGrp one have no blank row, so code 0 finds nothing in them.
const TZokuseiDef MemoZokuseiTable[3] = {
    {"180", "", "折り返しなし"},
    {"181", "", "折り返し(改行)"},
    {"182", "", "折り返し"},
};
const TZokuseiDef RdGrpZokuseiTable[4] = {
    {"257", "", "検索条件(AND OR)"},
    {"450", "", "データファイル"},
    {"245", "", "フォント色"},
    {"255", "", "関連ALIAS"},
};

// ---- Other tables of the form model --------------------------------------------------

const char* const HAlignTable[4] = {"left", "left", "center", "right"};
// Index 0 repeats index 2, so a forward search for "middle" gives 0 and never 2. "left" behaves
// the same way in the horizontal table, at 0 and 1.
const char* const VAlignTable[4] = {"middle", "top", "middle", "bottom"};
const char* const CellTagTable[2] = {"th", "td"};
// Shifted by one against the opening tags: "th" is index 0 there and closes with index 1 here,
// "td" is 1 and closes with 2. One index for both would close a "th" with "</TD>".
const char* const CellCloseTagTable[3] = {"</TD>", "</th>", "</td>"};

const char* const DecorationTagTable[8] = {"B", "I", "U", "S", "TT", "BLINK", "SUB", "SUP"};
const char* const LineTagTable[2] = {"BR", "P"};

// The last text ends in a double quote, which must be escaped inside a quoted HTML attribute.
const char* const TerminalKindTable[5] = {"自動判別", "ＷＷＷ", "I-Mode", "J-PHONE", "H\""};

// Number n stands at index n - 1; there is no entry above 20.
const char* const CircledNumberTable[20] = {
    "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩",
    "⑪", "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱", "⑲", "⑳",
};

// Runs parallel to KeypadKeyTable: key "1" is index 0 and key "0" index 9. The first ten numbers
// are consecutive, the last two are not, so they cannot be calculated from the key.
const char* const KeypadPictureTable[12] = {
    "&#63879", "&#63880", "&#63881", "&#63882", "&#63883", "&#63884",
    "&#63885", "&#63886", "&#63887", "&#63888", "&#63877", "&#63905",
};
const char* const KeypadKeyTable[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "#", "*"};

const char* const VersionOutputTable[3][3] = {
    {"0", "", ""},
    {"1", "バージョン", "$VERSION"},
    {"2", "VER", "$VER"},
};

// If "$VER" came first, "$VERSION" would be taken for it and leave "SION" behind. Inserting a name
// renumbers all later ones.
const char* const SystemVariableTable[kSystemVariableCount] = {
    "$NOW", "$HHNNSS", "$HHNN", "$MDHN", "$TODAY", "$YEAR", "$YYMMDD",
    "$COOKIE", "$PGMENTRY", "$ENTRY", "$USER", "$AUTO", "$DIR", "$PROXY",
    "$VERSION", "$VER", "$HIDDEN", "$TITLE", "$DTFILE", "$REMOTE", "$LINKENTRY",
    "$SESSION", "$HOST", "$CMD", "$MM", "$DD", "$LAST", "$RECKEY",
};

const char* const SettingCodeTable[kSettingCodeCount][2] = {
    {"800", "データファイル"},
    {"801", "EXCELファイル"},
    {"820", "Break件数"},
    {"860", "モバイル"},
    {"813", "Target"},
    {"810", "認証確認"},
    {"890", "REFRESH"},
    {"891", "重複抑止"},
    {"811", "組込ＨＴＭＬ"},
    {"382", "TABLE(色)"},
    {"386", "TABLE NoList"},
    {"387", "TABLE Align"},
    {"220", "タイトル"},
    {"815", "IPアクセス許可"},
    {"221", "BGCOLOR"},
};

// The second column is a setting code found in SettingCodeTable, except in the first row, where it
// is no number and must not be converted to one.
const char* const HiddenKeyTable[9][2] = {
    {"SYSKEY", "SYSKEY"},
    {"SYSTITLE", "220"},
    {"SYSFILE", "800"},
    {"SYSEXCEL", "801"},
    {"SYSBREAK", "820"},
    {"SYSTARGET", "813"},
    {"SYSNS", "810"},
    {"SYSCUTIN", "811"},
    {"SYSCOLOR", "221"},
};

// The leading underscore makes these reserved HTML targets; without it a browser would look for a
// window of that name.
const char* const LinkTargetTable[5][3] = {
    {"", "", ""},
    {"SELF", "現在のフレーム", "_self"},
    {"PARENT", "親フレーム", "_parent"},
    {"TOP", "最初のウィンドウ", "_top"},
    {"BLANK", "新しいウィンドウ", "_blank"},
};

// Compare whole names: "BORDER" is also the beginning of the three names after it.
const char* const TableAttributeTable[15] = {
    "BORDER", "BORDERCOLOR", "BORDERCOLORLIGHT", "BORDERCOLORDARK", "FRAME",
    "RULES", "CELLPADDING", "CELLSPACING", "WIDTH", "HEIGHT",
    "ALIGN", "HSPACE", "VSPACE", "BGCOLOR", "BACKGROUND",
};

const char* const ColumnTypeNameTable[9] = {
    "整数", "整数(～32767)", "浮動小数点", "可変長文字列", "固定長文字列",
    "日付", "時刻", "画像データ", "メモ項目",
};
// Parallel to ColumnTypeNameTable: index 3 pairs "可変長文字列" with VARCHAR. Reorder both together.
const char* const ColumnSqlTypeTable[9] = {
    "INTEGER", "SMALLINT", "FLOAT", "VARCHAR", "CHAR", "DATE", "TIME", "BLOB SUB_TYPE 0", "BLOB SUB_TYPE 1",
};

// The position is the type number, so the undefined entry at 31 has to stay. "32ビット整数" stands at
// both 3 and 25, so a name does not identify a type.
const char* const FieldTypeNameTable[kFieldTypeNameCount] = {
    "(不明)", "文字列", "16ビット整数", "32ビット整数", "16ビット符号無し整数",
    "論理型", "浮動小数点数値", "金額", "２進化１０進数", "日付型",
    "時刻型", "日付/時刻型", "固定長バイト", "可変長バイト", "32ビットカウンタ",
    "ブロブ", "テキストメモ", "ビットマップ", "書式付きメモ", "Paradox OLE",
    "dBASE OLE", "型付バイナリ", "Oracle...", "固定長文字型", "ワイド文字型",
    "32ビット整数", "抽象データ型", "配列", "参照", "Oracle BLOB",
    "Oracle CLOB", "（未定義）", "インターフェース", "IDispatch", "GUID",
    "dbExpress（日付時刻）", "２進化10進数（大）",
};

// Font size n is at index n - 1: size 4 gives 12 points.
const int FontSizeTable[7] = {8, 9, 10, 12, 16, 20, 24};
