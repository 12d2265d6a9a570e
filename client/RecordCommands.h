#pragma once
// The record client's record commands (TRecordCommands): register, change,
// delete, the searches and call-ups of both sources (the text source's data
// file, the database source's chosen table), clearing the screen, the
// database connection, the table box and the all-rows grid, the export
// window and the rewrite of the client definition read last. They act on the
// definition and the input panel the window owns, on its pages and grids
// (TRecordWidgets), and ask the window for the rest (TRecordHost).
#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "client/CltPanel.h"
#include "client/CltReader.h"
#include "client/CltRewrite.h"
#include "client/DBRecords.h"
#include "client/TextRecords.h"

class QAction;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TClientToolBar;
class TConnectPage;
class TDBKensakuPage;
class TJoukenPage;
class TRecordGrid;
class TRecordListPage;
class TTextKensakuPage;

// What the record commands ask of the main window.
class TRecordHost {
public:
    virtual ~TRecordHost() = default;
    // Status bar panel i (0..3).
    virtual void SetPanel(int i, const std::string& text) = 0;
    // The status bar's passing message.
    virtual void ShowStatusMessage(const std::string& text) = 0;
    // The source choice (0 text, 1 database) with its pages and tabs.
    virtual void RadioDBTypeClick(int index) = 0;
    // The window's entry name.
    virtual std::string Entry() const = 0;
    // The folder the export writes into.
    virtual std::string ExportDir() const = 0;
    // The window's size, as the definition rewrite records it.
    virtual QSize FormSize() const = 0;
};

// The window's controls the record commands read and drive.
struct TRecordWidgets {
    TClientToolBar* toolBar = nullptr;
    TJoukenPage* jouken = nullptr;
    TDBKensakuPage* dbPage = nullptr;
    TTextKensakuPage* textPage = nullptr;
    QTabWidget* pageCon = nullptr;  // the control tabs
    QWidget* panelBody = nullptr;   // the input panel's parent
    QStackedWidget* notebook = nullptr;  // list, query grid, connection, table grid
    TRecordListPage* list = nullptr;
    TRecordGrid* gridQ = nullptr;  // the query's rows
    TRecordGrid* gridT = nullptr;  // a whole table's rows
    TConnectPage* connect = nullptr;
    QAction* menuKakidashi = nullptr;
};

class TRecordCommands {
public:
    // `def` and `panel` are the window's definition and input panel;
    // `dataFile` is the text source's data file (empty before a text
    // definition is read).
    TRecordCommands(TRecordHost& host, const TRecordWidgets& widgets, TCltDef& def, TCltPanel& panel,
                    const std::string& dataFile);
    TRecordCommands(const TRecordCommands&) = delete;
    TRecordCommands& operator=(const TRecordCommands&) = delete;

    // After the input panel was built from a new definition: the export
    // window's fields and fresh database records for it.
    void DefinitionBuilt();

    // "新規登録": the screen's values as a new record.
    void BtTourokuClick();
    // "変更": the screen's values replace the record of its key.
    void BtHenkouClick();
    // "削除": after a question, deletes the record of the screen's key.
    void BtSakujoClick();
    // "検索": the keyword search of the text source, the database search of the database source.
    void BtKensakuClick();
    // "全表示": every record of the source chosen.
    void BtAllDispClick();
    // Searches the text source's data file (by the keyword box when withKeywords) and lists the hits.
    bool TextKensaku(bool withKeywords);
    // Calls up (呼出) the text record of EditKeyText's key.
    void BtKeyYobidashiClick();
    // Calls up the text record of EditKEY's number as a "%4.4d" key; false when none has it.
    bool Yobidashi(std::string& message);
    // Enter in EditKEY or EditKeyText calls the record up: the database
    // call-up for the database source; for the text source the text call-up
    // of that edit (EditKeyText's key as typed, EditKEY's as a "%4.4d" key),
    // which leaves the screen as it is when no record has the key.
    void KeyEditReturn(bool keyText);
    // "消去": clears the screen, the search condition and the keyword box.
    void BtShoukyoClick();
    // A user's edit of the screen or the data name drops the last search condition.
    void ClearCondition();
    // The keyword box changed: the text search starts from its first page.
    void KeywordChanged();
    // The list's row chosen: shown on the screen, its key in EditKeyText.
    void ListSelected();
    // The list sorted by its column `column`.
    void ListHeaderClicked(int column);

    // Connects the database of the connection page and lists its tables.
    void BtConnectClick();
    // Disconnects (解除) the database and lets go of its query and table.
    void BtKaijoClick();
    // The database search by the screen's values (DBKensaku mode 1).
    void BtDBKensakuClick();
    // Calls up the database record of EditKEY's key into the query grid.
    void BtYobidashiClick();
    // The query grid's or the table grid's current row shown on the screen.
    void QueryRowChanged(int row);
    void TableRowChanged(int row);
    // The query grid's column title clicked: the search again sorted by it.
    void QueryTitleClick(int column);
    // The query's current row shown on the screen.
    void ShowCurrentRow();
    // "全件編集": the chosen table's rows, all of them, in an editable grid.
    void MenuZenkenClick();
    // The table box's "OPEN": the module's first table on the chosen table.
    void BtOpenTableClick();
    // The table box's "CLOSE".
    void BtCloseTableClick();
    // "リフレッシュ(&R)": commits the first table's changes.
    void MenuRefreshClick();

    // The export command: the export window on the export folder with the
    // entry and "01" as its name and its preset loaded.
    void BtKakidashiClick();
    // Hides the result grid (letting go of the query) or shows it again on
    // the query run anew.
    void ShowResultGrid(bool shown);

    // The rewrite of the client definition read last (database source:
    // the connection values too), the menu command with its message box.
    bool SaveConnectSize(bool database, std::string& message);
    bool SaveConnectSizeClick();
    // Replaces the rename of the rewrite (tests inject failures; nullptr: the
    // file system's).
    void SetRename(TRenameFn rename) { rename_ = std::move(rename); }

private:
    // The database search of the chosen table: mode 0 all rows, 1 by the screen, 2 the last condition again.
    bool DBKensaku(int mode, std::string& message);
    void ShowQueryGrid();
    void ShowList(const std::vector<std::vector<std::string>>& rows);
    // A text source writes only into the data file of the layout read: false
    // with a message when the layout read has none (a database layout).
    bool TextDataReady(std::string& message) const;
    // True when the commands act on the database source.
    bool DatabaseChosen() const { return def_.source.choice != 0; }
    // The screen's key boxes: EditKEY (the database page) and EditKeyText (the text page).
    std::string DBKey() const;
    std::string TextKey() const;

    TRecordHost& host_;
    TRecordWidgets w_;
    TCltDef& def_;
    TCltPanel& panel_;
    const std::string& dataFile_;
    std::unique_ptr<TDBRecords> dbRec_;
    TTextPager pager_;
    TRenameFn rename_;
};
