#pragma once
// The main window's pages by name: the notebook under the input panel and
// the control tabs above it, in the order the window adds them.

// The notebook's pages.
constexpr int kListPage = 0;        // the record list of a text source
constexpr int kQueryGridPage = 1;   // the query's rows
constexpr int kConnectPage = 2;     // the connection values and the table box
constexpr int kTableGridPage = 3;   // a whole table's rows

// The control tabs.
constexpr int kJoukenTab = 0;       // user, entry and the source choice
constexpr int kDBKensakuTab = 1;    // the database search
constexpr int kMatchingTab = 2;     // the matching commands
constexpr int kTextKensakuTab = 3;  // the text search
constexpr int kDebugTab = 4;
