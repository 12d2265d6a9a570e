#pragma once
// The site builder's own constant tables: transfer folders, sample folders,
// help topics and the definition of the entry window's property panel
// (PropertyDefTable), whose rows the entry settings lines are written from and
// read into (SettingsLines.h).

// Transfer folders: {display name, folder below the system root, extensions,
// upload name}.
extern const char* const TransferFolderTable[3][4];
// Sample folder names.
extern const char* const SampleFolderTable[5];
// Help topics.
extern const char* const HelpTopicTable[13];
// Database kinds (no user in the site builder).
extern const char* const DatabaseKindTable[5];
// Small tags.
extern const char* const SmallTagTable[5];

// ---- The property panel ---------------------------------------------------------------

// One row of the property panel: its caption (shown with two blanks in front),
// its kind ("" edit field only, "C" check box, "S" drop-down list, "N" spin box,
// "R" radio buttons), the choices or start value (the check box caption for
// "C", the ";"-separated choices for "S" and "R", the start value for "N") and
// the help category.
struct TPropertyDef {
    const char* caption;
    const char* kind;
    const char* choices;
    const char* category;
};

constexpr int kPropertyTabs = 4;      // 1 "SYSTEM", 2 "HTML", 3 "TABLE", 4 "Record"
constexpr int kPropertyTabRows = 23;  // rows per tab in the table
// The table, indexed [tab - 1][row - 1].
extern const TPropertyDef PropertyDefTable[kPropertyTabs][kPropertyTabRows];
// Rows used per tab (23, 22, 21, 23): rows 1 to this count get controls.
extern const int PropertyRowCount[kPropertyTabs];
// Tab names "SYSTEM", "HTML", "TABLE", "Record", indexed [tab - 1].
extern const char* const PropertyTabName[kPropertyTabs];
