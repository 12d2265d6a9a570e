/*
 * Carries out the record commands for two sources, a text data file and a database table. A
 * handler picks the source through the definition, passes the panel's values to the text functions
 * or to `dbRec_`, redraws the list or the query grid and reports in status panel 3. `dbRec_` is
 * null until DefinitionBuilt has run, and its table name is taken from the connection page again
 * before a search or a change. The query grid shows the data module's shared IBQuery1, so searches
 * and call-ups detach the grid first and ShowQueryGrid attaches it again.
 */
#include "client/RecordCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "client/ClientPages.h"
#include "client/ClientShared.h"
#include "client/ClientToolBar.h"
#include "client/ConnectPage.h"
#include "client/DBKensakuPage.h"
#include "client/FeOut.h"
#include "client/FeSettei.h"
#include "client/JoukenPage.h"
#include "client/RecordGrid.h"
#include "client/RecordListPage.h"
#include "client/TextKensakuPage.h"
#include "platform/fs/Fs.h"
#include "shared/core/FmConst.h"
#include "shared/core/NumConv.h"
#include "shared/core/pgTextDB.h"
#include "shared/core/TextUtil.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

// The widget pointers are copied, but the definition, panel and data file name are kept by
// reference. They must outlive this object, and later changes to them are seen here without a
// further call.
TRecordCommands::TRecordCommands(TRecordHost& host, const TRecordWidgets& widgets, TCltDef& def, TCltPanel& panel,
                                 const std::string& dataFile)
    : host_(host), w_(widgets), def_(def), panel_(panel), dataFile_(dataFile) {}

void TRecordCommands::DefinitionBuilt() {
    if (TFormOut* out = FormOutWindow()) out->SetFields(def_.exportFields);
    dbRec_ = std::make_unique<TDBRecords>(*ClientDM(), def_);
    // The callback looks up `dbRec_` when it runs, so it reaches the records made for the newest
    // definition. It is installed after they exist, as it does not test for null.
    panel_.SetOnUserEdit([this] { dbRec_->Condition.Clear(); });
}

std::string TRecordCommands::DBKey() const { return FromQt(w_.dbPage->EditKEY()->text()); }
std::string TRecordCommands::TextKey() const { return FromQt(w_.textPage->EditKeyText()->text()); }

// ---- The screen and the text source ------------------------------------------------------

void TRecordCommands::ShowList(const std::vector<std::vector<std::string>>& rows) {
    // The old value is put back rather than true, so a display that was switched off stays off.
    // While the flag is false, ListSelected returns at once and the panel keeps its values.
    const bool display = panel_.recordDisplay;
    panel_.recordDisplay = false;  // refilling selects nothing the user chose
    w_.list->SetRows(rows);
    panel_.recordDisplay = display;
    w_.notebook->setCurrentIndex(kListPage);
}

void TRecordCommands::BtAllDispClick() {
    std::string message;
    if (w_.jouken->RadioDB()->isChecked() && DatabaseChosen()) {
        if (!DBKensaku(0, message)) ShowMessage(message);
        host_.SetPanel(3, message);
        return;
    }
    TextKensaku(false);
}

bool TRecordCommands::TextKensaku(bool withKeywords) {
    // Returns before the list is touched, so the rows and the status text stay as they were.
    if (DatabaseChosen() || dataFile_.empty()) return false;
    const TSetteiModel* m = ClientSettings();
    std::vector<std::string> lines;
    std::string message;
    // Without a settings model the search uses the default page size and the unlimited flag.
    // `pager_` is a member, so its position lasts from one call to the next.
    const bool ok = pager_.Search(dataFile_, withKeywords ? FromQt(w_.textPage->EditKeyword()->text()) : std::string(),
                                  w_.textPage->Or(), m ? m->SpKen : kDefaultPageSize, m ? m->CkMuseigen : true, lines, message);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& l : lines) rows.push_back(SplitTabs(l));
    // The list is refilled even when the search fails, so it shows what this search returned and
    // not old hits.
    ShowList(rows);
    host_.SetPanel(3, message);
    return ok;
}

void TRecordCommands::BtKensakuClick() {
    if (DatabaseChosen()) {
        BtDBKensakuClick();
        return;
    }
    TextKensaku(true);
}

void TRecordCommands::KeywordChanged() { pager_.KeywordChanged(); }

void TRecordCommands::ClearCondition() {
    if (dbRec_) dbRec_->Condition.Clear();
}

void TRecordCommands::ListSelected() {
    if (!panel_.recordDisplay) return;
    const std::vector<std::string> fields = w_.list->SelectedRow();
    // An empty row means nothing is selected; after this test fields[0] exists.
    if (fields.empty()) return;
    panel_.ListToDisplay(fields);
    // The row's key is what change and delete act on.
    w_.textPage->EditKeyText()->setText(ToQt(fields[0]));
}

void TRecordCommands::ListHeaderClicked(int column) { ShowList(w_.list->SortedBy(column)); }

void TRecordCommands::BtKeyYobidashiClick() {
    std::string line;
    if (SearchTextDB(0, TextKey(), std::string(), line)) panel_.LineToDisplay(line);
}

void TRecordCommands::KeyEditReturn(bool keyText) {
    // The database call-up needs both a source kind and a source choice other than 0. Otherwise
    // the edit that sent Enter decides which text call-up runs.
    if (def_.source.kind != 0 && DatabaseChosen()) {
        BtYobidashiClick();
    } else if (keyText) {
        BtKeyYobidashiClick();
    } else {
        std::string message;
        Yobidashi(message);
        host_.SetPanel(3, message);
    }
}

bool TRecordCommands::Yobidashi(std::string& message) {
    int number = 0;
    // Input that is not a number counts as 0. So "12" looks for "0012" and "abc" for "0000".
    if (!TryStrToInt(DBKey(), number)) number = 0;
    const std::string key = ZeroPad(number, 4);
    std::string line;
    if (!SearchTextDB(0, key, std::string(), line)) {
        message = "Not Found :" + key;
        return false;
    }
    panel_.LineToDisplay(line);
    message = "呼出完了";
    return true;
}

void TRecordCommands::BtShoukyoClick() {
    ClearCondition();
    panel_.Shoukyo();
    // The one-line input number 1 (counted from 0) takes the focus.
    int n = 0;
    // The counter moves only for line edits, because the cast is tested first. With a line edit, a
    // memo and a line edit, the third widget gets the focus; with fewer than two line edits the
    // focus does not move.
    for (QWidget* w : panel_.Widgets())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && n++ == 1) {
            e->setFocus();
            break;
        }
    w_.textPage->EditKeyword()->clear();
}

bool TRecordCommands::TextDataReady(std::string& message) const {
    // Tests only that a path is set, not that the file exists.
    if (!dataFile_.empty()) return true;
    message = "このレイアウトにはテキストデータがありません";
    return false;
}

// ---- Register, change, delete ------------------------------------------------------------

void TRecordCommands::BtTourokuClick() {
    ShowWaitMessage("新規登録開始 ... ");
    panel_.pictureChanged = true;
    std::string message, key;
    bool ok = false;
    const bool db = def_.source.kind != 0 && DatabaseChosen();
    if (db) {
        dbRec_->Table = w_.connect->Table();
        ok = dbRec_->ShinkiDBInsert(DBKey(), panel_, key, message);
    } else {
        const TSetteiModel* m = ClientSettings();
        // The check stands left of the && so that HenkouText is not called without a data file;
        // the check's own message is then shown.
        ok = TextDataReady(message) &&
             HenkouText(def_, panel_, kTextDBInsert, TextKey(), m && m->CkFileOrder,
                        m ? m->DispOrderText() : std::string("on"), key, message);
    }
    if (ok) {
        if (db) {
            // Results of the steps after the insert go into `m`, so the insert's own message is
            // the one reported.
            std::string m;
            dbRec_->Commit(m);
            // The grid must let go of the query before CallTableSQL runs it for the new key. If
            // that call fails, the grid stays without a query.
            w_.gridQ->Model()->SetQuery(nullptr);
            if (dbRec_->CallTableSQL(key, m)) ShowQueryGrid();
        } else {
            const std::string done = message;
            BtAllDispClick();
            message = done;
        }
        // Reached only on success; after a failure the typed values stay on the screen to be
        // corrected.
        BtShoukyoClick();
        CloseWaitMessage();
    } else {
        // Closed before the message box opens, or the wait message would stay up until the user
        // answers.
        CloseWaitMessage();
        ShowMessage(message);
    }
    // Written last, so the result of the registration replaces the text that the redraw put into
    // this panel.
    host_.SetPanel(3, message);
}

void TRecordCommands::BtHenkouClick() {
    ShowWaitMessage("変更開始 ... ");
    std::string message, key;
    bool ok = false;
    const bool db = DatabaseChosen();
    if (db) {
        dbRec_->Table = w_.connect->Table();
        // The record changed is the one of the grid's current row, not the one named in the key
        // box. The text source below goes by its key box.
        ok = dbRec_->HenkouDB(w_.gridQ->CurrentKey(), panel_, message);
    } else {
        const TSetteiModel* m = ClientSettings();
        ok = TextDataReady(message) &&
             HenkouText(def_, panel_, kTextDBChange, TextKey(), m && m->CkFileOrder, std::string(), key, message);
    }
    if (ok) {
        const std::string done = message;
        if (db) {
            std::string m;
            // Mode 2 keeps the user in the same set of hits. A failure here is only logged,
            // because the change itself has already succeeded.
            if (!DBKensaku(2, m)) WriteLog(" DBKensaku: " + m);  // shows the grid on success
        } else {
            BtKensakuClick();
        }
        message = done;
        CloseWaitMessage();
    } else {
        CloseWaitMessage();
        ShowMessage(message);
    }
    host_.SetPanel(3, message);
}

void TRecordCommands::BtSakujoClick() {
    if (!ConfirmYesNo("削除ＯＫ？ " + DBKey(), "削除")) return;
    ShowWaitMessage("削除開始 ... ");
    std::string message;
    const TSetteiModel* m = ClientSettings();
    // Without a settings model the display is refreshed after a delete.
    const bool afterDel = !m || m->CkAfterDel;
    if (DatabaseChosen()) {
        dbRec_->Table = w_.connect->Table();
        if (dbRec_->SakujoDB(w_.gridQ->CurrentKey(), panel_, message)) {
            std::string c;
            dbRec_->Commit(c);
            if (afterDel) {
                const std::string done = message;
                panel_.Shoukyo();
                // A failed refresh is reported in panel 1, which leaves panel 3 to the result of
                // the delete.
                if (!DBKensaku(0, c)) host_.SetPanel(1, c);
                message = done;
            }
        } else {
            CloseWaitMessage();
            ShowMessage(message);
        }
    } else if (!TextDataReady(message)) {
        CloseWaitMessage();
        ShowMessage(message);
    } else if (SakujoText(TextKey(), m && m->CkFileOrder, message) && afterDel) {
        // SakujoText stands left of the && and so runs whatever the setting says. When it fails or
        // no refresh is wanted, control drops to the end, where its message is shown.
        const std::string done = message;
        BtAllDispClick();
        message = done;
    }
    CloseWaitMessage();
    host_.SetPanel(3, message);
}

// ---- The database source -----------------------------------------------------------------

void TRecordCommands::ShowQueryGrid() {
    // The query must have been run by the caller; this only attaches and shows it.
    w_.gridQ->Model()->SetQuery(&ClientDM()->IBQuery1);
    // The first rows at once: the query's current row is the first one.
    if (w_.gridQ->Model()->canFetchMore(QModelIndex())) w_.gridQ->Model()->fetchMore(QModelIndex());
    w_.gridQ->SetColumns(def_);
    w_.notebook->setCurrentIndex(kQueryGridPage);
    // Export needs a query result, so its button and menu entry are enabled here, where one is on
    // show.
    w_.toolBar->BtKakidashi()->setEnabled(true);
    w_.menuKakidashi->setEnabled(true);
    panel_.recordDisplay = true;
}

void TRecordCommands::ShowResultGrid(bool shown) {
    if (!shown) {
        // The model lets go of the query before the grid is hidden, so the hidden grid does not
        // hold on to rows.
        w_.gridQ->Model()->SetQuery(nullptr);
        w_.gridQ->hide();
        return;
    }
    w_.gridQ->show();
    TDM& dm = *ClientDM();
    std::string err;
    // Runs the prepared statement anew, since the grid gave up its rows when hidden. If nothing
    // was prepared, `err` stays empty and nothing is logged.
    if (dm.IBQuery1.Prepared() && dm.IBQuery1.Execute(err)) ShowQueryGrid();
    else if (!err.empty()) WriteLog(" ShowResultGrid: " + err);
}

bool TRecordCommands::DBKensaku(int mode, std::string& message) {
    if (!dbRec_) return false;
    dbRec_->Table = w_.connect->Table();
    // Copied at each search, so a changed setting takes effect at the next one. Without a settings
    // model the records keep the values they had.
    if (const TSetteiModel* m = ClientSettings()) {
        dbRec_->CheckZokusei = m->CheckZokusei;
        dbRec_->NotEmptyMarker = m->EditNotEmpty;
        dbRec_->EmptyMarker = m->EditEmpty;
    }
    if (dbRec_->Table.empty()) {
        message = "テーブル名が指定されていません";
        return false;
    }
    ShowWaitMessage("検索開始 ... ");
    // Detached before the query is run again, because the model would otherwise still be reading
    // the statement being replaced. After a failed search the grid stays empty.
    w_.gridQ->Model()->SetQuery(nullptr);
    const bool ok = dbRec_->DBKensaku(mode, w_.dbPage->Or() ? "OR" : "AND", panel_, message);
    if (ok) ShowQueryGrid();
    if (ok && FormOutWindow()) FormOutWindow()->SetCount(dbRec_->Count);
    CloseWaitMessage();
    return ok;
}

void TRecordCommands::BtDBKensakuClick() {
    std::string message;
    if (!DBKensaku(1, message)) ShowMessage(message);
    host_.SetPanel(3, message);
}

void TRecordCommands::BtYobidashiClick() {
    if (!dbRec_) return;
    dbRec_->Table = w_.connect->Table();
    std::string message;
    ShowWaitMessage("呼出開始 ... ");
    w_.gridQ->Model()->SetQuery(nullptr);
    // Read once, so the query and the display below use the same key.
    const std::string key = DBKey();
    if (dbRec_->CallTableSQL(key, message)) {
        ShowQueryGrid();
        dbRec_->ShowDisplay(key, panel_);
    } else {
        // No record was found and the grid is already detached, so the panel is cleared too
        // instead of showing an earlier record.
        panel_.Shoukyo();
    }
    CloseWaitMessage();
    host_.ShowStatusMessage(message);
}

void TRecordCommands::QueryRowChanged(int row) {
    // A row number is turned into its key and the record is shown by that key, so the panel does
    // not depend on which columns the grid has.
    if (dbRec_) dbRec_->ShowDisplay(w_.gridQ->RowKey(row), panel_);
}

void TRecordCommands::TableRowChanged(int row) {
    if (!dbRec_) return;
    // Switched on before the record is shown, since an earlier state may have left record display
    // off.
    panel_.recordDisplay = true;
    dbRec_->ShowDisplay(w_.gridT->RowKey(row), panel_);
}

void TRecordCommands::QueryTitleClick(int column) {
    TFormSettei* settei = FormSetteiWindow();
    if (!dbRec_ || !settei) return;
    bool box = settei->Model().CkDispOrder;
    std::string message;
    ShowWaitMessage("検索開始 ... ");
    const bool ok = dbRec_->TitleClick(column, box, panel_, message);
    // The settings window is given the order flag whether or not the search succeeded.
    settei->ShowDispOrder(box);
    CloseWaitMessage();
    if (ok) ShowQueryGrid();
    host_.SetPanel(3, message);
}

void TRecordCommands::ShowCurrentRow() {
    const std::string key = w_.gridQ->CurrentKey();
    if (!key.empty()) dbRec_->ShowDisplay(key, panel_);
}

void TRecordCommands::BtConnectClick() {
    TDM& dm = *ClientDM();
    dm.DBConnect = w_.connect->Connection();
    w_.toolBar->BtConnect()->setChecked(true);
    host_.SetPanel(3, "データベース接続中......");
    // Lets the window paint the status text before the connection attempt holds up the event loop.
    QCoreApplication::processEvents();
    std::string message;
    if (dm.ConnectDatabase(dm.DBConnect, message)) {
        w_.toolBar->BtKaijo()->setEnabled(true);
        if (!w_.jouken->RadioDB()->isChecked()) {
            // setChecked does not emit clicked, so the source change is carried out by the direct
            // call that follows.
            w_.jouken->RadioDB()->setChecked(true);
            host_.RadioDBTypeClick(1);
        }
        std::vector<std::string> names;
        std::string err;
        // A failed listing gives an empty table list, but the connection stays up.
        if (!fb::TableNames(dm.IBDB, names, err)) names.clear();
        w_.connect->ShowTables(names);
    } else {
        WriteLog(dm.ErrorText);
        // Puts the two buttons back to the disconnected state, undoing the check mark set before
        // the attempt.
        w_.toolBar->BtConnect()->setChecked(false);
        w_.toolBar->BtKaijo()->setChecked(true);
        w_.connect->HideTables();
    }
    w_.pageCon->setCurrentIndex(kDBKensakuTab);
    CloseWaitMessage();
    host_.SetPanel(3, message);
}

void TRecordCommands::BtKaijoClick() {
    TDM& dm = *ClientDM();
    ShowWaitMessage("データベース解除中 ... ");
    // Both grids let go before the tables are closed and the database is disconnected, as their
    // models point at those objects.
    w_.gridQ->Model()->SetQuery(nullptr);
    w_.gridT->Model()->SetTable(nullptr);
    dm.TblDB.Close();
    dm.TBLDB2.Close();
    dm.IBDB.Disconnect();
    w_.toolBar->BtConnect()->setEnabled(true);
    w_.toolBar->BtConnect()->setChecked(false);
    w_.toolBar->BtKaijo()->setChecked(true);
    w_.pageCon->setCurrentIndex(kDBKensakuTab);
    CloseWaitMessage();
    host_.SetPanel(3, "データベース解除完了");
}

void TRecordCommands::BtOpenTableClick() {
    TDM& dm = *ClientDM();
    std::string err;
    dm.TblDB.SetTableName(w_.connect->Table());
    // A table that is already active counts as opened, and Open is not called again.
    if (!dm.TblDB.Active() && !dm.TblDB.Open(err)) {
        WriteLog(err);
        host_.SetPanel(3, "オープン失敗");
        return;
    }
    host_.SetPanel(3, "オープンＯＫ");
    w_.gridT->SetColumns(def_);
    w_.notebook->setCurrentIndex(kTableGridPage);
}

void TRecordCommands::BtCloseTableClick() {
    ClientDM()->TblDB.Close();
    host_.SetPanel(3, "CLOSE");
}

void TRecordCommands::MenuRefreshClick() {
    std::string message;
    if (dbRec_ && !dbRec_->Commit(message)) {
        WriteLog(ClientDM()->ErrorText);
        host_.SetPanel(3, message);
        return;
    }
    host_.SetPanel(3, "データベース　リフレッシュ完了");
}

void TRecordCommands::MenuZenkenClick() {
    if (!dbRec_) return;
    dbRec_->Table = w_.connect->Table();
    std::string message;
    // The panel's check decides whether editing may begin; on refusal neither the page nor the
    // table is touched.
    if (!dbRec_->YobidashiSousaCheck(panel_, message)) {
        ShowMessage(message);
        return;
    }
    host_.SetPanel(3, "**************** 全件編集モード ***************");
    w_.notebook->setCurrentIndex(kTableGridPage);
    TDM& dm = *ClientDM();
    dm.TBLDB2.SetTableName(dbRec_->Table);
    std::string err;
    if (!dm.TBLDB2.Active() && !dm.TBLDB2.Open(err)) {
        host_.SetPanel(3, "オープン失敗");
        return;
    }
    // The grid gets the table only once it is open. This is the module's second table, not the one
    // the open and close commands use.
    w_.gridT->Model()->SetTable(&dm.TBLDB2);
    w_.gridT->SetColumns(def_);
}

// ---- The export and the definition rewrite -----------------------------------------------

void TRecordCommands::BtKakidashiClick() {
    TFormOut* out = FormOutWindow();
    if (!out) return;
    const std::string dir = host_.ExportDir();
    std::string err;
    // A folder that cannot be made is only logged, and the export window still opens.
    if (!pfs::MakeDirs(dir, &err)) WriteLog(" " + dir + ": " + err);
    // Folder and name must both be set before the preset is loaded, because its path is built from
    // them. The entry "Order" gives "Order01.mnt" in this folder.
    out->Model().outDir = dir;
    out->SetFileName(host_.Entry() + "01");
    out->BtLoadClick();
    out->show();
    out->raise();
}

bool TRecordCommands::SaveConnectSizeClick() {
    std::string message;
    const bool ok = SaveConnectSize(DatabaseChosen(), message);
    if (!ok) ShowMessage(message);
    else host_.SetPanel(3, message);
    return ok;
}

bool TRecordCommands::SaveConnectSize(bool database, std::string& message) {
    WriteLog(".SaveConnectSize");
    if (def_.path.empty()) {
        message = "Cannot Read ";
        return false;
    }
    TCltSizes sizes;
    if (database) {
        for (int c = 0; c < w_.gridQ->Model()->columnCount(); ++c) {
            sizes.gridWidths.push_back(w_.gridQ->columnWidth(c));
            // The grid may have more columns than the definition. With five grid columns and three
            // defined ones, five widths are saved and three are updated in the definition, which
            // later SetColumns calls read.
            if (c < static_cast<int>(def_.columns.size()))
                def_.columns[static_cast<std::size_t>(c)].width = w_.gridQ->columnWidth(c);
        }
    } else {
        QTreeWidget* list = w_.list->List();
        for (int c = 0; c < list->columnCount(); ++c) sizes.gridWidths.push_back(list->columnWidth(c));
    }
    const QSize form = host_.FormSize();
    sizes.formWidth = form.width();
    sizes.formHeight = form.height();
    sizes.bodyHeight = w_.panelBody->height();
    sizes.noteHeight = w_.notebook->height();
    std::string line;
    if (database) {
        TDBLineValues v;
        // The values come from the connection page as it stands now, not from the definition read
        // earlier.
        const TDBConnect c = w_.connect->Connection();
        v.server = c.server;
        v.database = c.database;
        v.table = w_.connect->Table();
        v.user = c.user;
        v.password = c.password;
        const TSetteiModel* m = ClientSettings();
        v.dispDescending = m && m->CkDispOrder;
        if (!SetDatabaseLine(v, line, message)) return false;
    }
    // The leading :: picks the free function; without it the name would find this member, which
    // takes other arguments. A null line tells it that a text source has no connection values to
    // write.
    return ::SaveConnectSize(def_.path, database ? &line : nullptr, sizes, message, rename_);
}
