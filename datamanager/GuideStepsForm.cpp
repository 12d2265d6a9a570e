/*
 * Connects the guide's step table to the real main window. A window command reaches TGuideLink's
 * receiver, goes to the runner, and comes back as calls on TFormActions, which mostly press the
 * same page handlers as the user would. Reports travel the other way through GuideReporter().
 * Several actions return true without checking an outcome, because the handlers they call are used
 * here without a result.
 */
#include "datamanager/GuideStepsForm.h"

#include <QListWidget>
#include <QTableWidget>

#include "datamanager/DBPage.h"
#include "datamanager/FeData.h"
#include "datamanager/GuideSteps.h"
#include "datamanager/ImportPage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SendGuide.h"
#include "shared/gui/WinCmdWindow.h"

namespace {

// The step table's actions on the main window.
class TFormActions : public tolvane::TGuideStepActions {
public:
    explicit TFormActions(TFormData* f) : f_(f) {}
    void ShowWindow() override {
        f_->show();
        f_->raise();
    }
    bool Bunseki() override { return f_->ImportPage()->BtBunsekiDataClick(); }
    void ClearSourceList() override {
        // The model list and the widget are cleared together, so that the page does not show
        // fields the model no longer holds.
        f_->ImportPage()->Model().ListField.clear();
        f_->ImportPage()->FieldList()->clear();
    }
    bool Zenken(bool firebird) override {
        f_->ImportPage()->BtZenkenClick();
        f_->ImportPage()->SetTorikomisaki(firebird ? 1 : 0);
        return true;
    }
    void HideImport() override {
        f_->ImportPage()->ImportEnable(false);
        f_->ImportPage()->Model().ListGenerate.clear();
        f_->ImportPage()->GenerateList()->clear();
    }
    bool TableLayout() override {
        f_->DbPage()->BtTableLayoutClick();
        return true;
    }
    bool EntryLayout() override {
        f_->DbPage()->BtEntryLayoutClick();
        return true;
    }
    void ActivateImportPage() override {
        f_->ShowPage(tolvane::kTabImport);
    }
    bool Connect(bool on) override {
        f_->DbPage()->BtConnectClick(on ? 0 : 1);
        // Success is judged by the resulting state, not by the click: disconnecting succeeds when
        // Connected() is false afterwards.
        return f_->Db()->Connected() == on;
    }
    bool CreateTable() override {
        // The definitions are saved only once the table was created; a failure ends the step and
        // nothing is reported.
        if (!f_->DbPage()->BtTableClick()) return false;
        f_->DbPage()->ClickDefSave();
        return true;
    }
    bool OpenTable(bool open) override {
        if (open) {
            // The view tab is shown before opening; the other direction closes the table first and
            // then goes to the creation tab.
            f_->DbPage()->ShowTab(TDBPage::kView);
            f_->DbPage()->BtOpenClick();
        } else {
            f_->DbPage()->BtCloseClick();
            f_->DbPage()->ShowTab(TDBPage::kCreate);
        }
        return true;
    }
    bool Import(bool textBase) override {
        // Both follow the import target chosen on the import page.
        if (!textBase) f_->Db()->table = f_->DbPage()->TableName();
        return f_->ImportPage()->BtImportClick();
    }
    bool FieldDisplay(bool forwards) override {
        if (!forwards) {
            f_->DbPage()->ShowTab(TDBPage::kView);
            return true;
        }
        f_->DbPage()->ShowTab(TDBPage::kField);
        f_->DbPage()->BtHyoujiClick();
        return true;
    }
    bool SaveDisplay() override {
        f_->DbPage()->BtHanneiClick();
        return true;
    }
    bool HandOver() override { return f_->ExecEntryHenshuu(); }
    void CloseWindow() override { f_->close(); }
    bool AddImageField() override {
        WriteLog(".AddImageField");
        f_->DbPage()->AddEditorField("FLD_PATH", 3, 80, true);    // "可変長文字列"
        f_->DbPage()->AddEditorField("FLD_IMAGE", 7, -1, false);  // "画像データ": no size
        return true;
    }
    // Gives the path and image fields their Japanese labels, in the display model and in the grid
    // when it has that row. Returns true once at least one of the two fields was found, even
    // without a grid; step 22 reports only then.
    bool AddPathName() override {
        WriteLog(".AddPathName");
        tolvane::TFieldDisplay& d = f_->Db()->display;
        QTableWidget* grid = f_->DbPage()->FieldGrid();
        bool set = false;
        // Both lists are indexed by i, so the shorter one ends the loop.
        for (std::size_t i = 0; i < d.names.size() && i < d.dispName.size(); ++i) {
            const char* label = d.names[i] == "FLD_PATH" ? "パス" : d.names[i] == "FLD_IMAGE" ? "画像" : nullptr;
            if (!label) continue;
            d.dispName[i] = label;
            if (grid && static_cast<int>(i) < grid->rowCount()) {
                constexpr int kColDispName = 4;
                // A cell may have no item yet; a new one then belongs to the table, which deletes
                // it.
                if (QTableWidgetItem* item = grid->item(static_cast<int>(i), kColDispName)) item->setText(ToQt(label));
                else grid->setItem(static_cast<int>(i), kColDispName, new QTableWidgetItem(ToQt(label)));
            }
            set = true;
        }
        return set;
    }

private:
    TFormData* f_;
};

// The receiver, the actions and the runner, owned by the main window.
class TGuideLink : public QObject {
public:
    // Being a child of the form, the link is deleted with it. actions_ is declared before runner_
    // because the runner keeps a reference to it and members are built in declaration order. The
    // report passes true as its result, since the runner reports only successful steps.
    explicit TGuideLink(TFormData* f)
        : QObject(f),
          actions_(f),
          runner_(
              actions_, [](const std::string& event) { GuideReporter().SendGuide("Tolvane", event, true); },
              [](const std::string& s) { WriteLog(s); }),
          receiver_(new TWinCmdWindow(this)) {}
    bool Open() {
        std::string err;
        const bool ok = receiver_->Open(
            tolvane::kTitle,
            [this](const std::string& text) {
                WriteLog(".WmCopyData");
                WriteLog(text);
                // The result is not needed here: the runner itself logs a refused command.
                runner_.ShireiJikkouGuide(text);
            },
            err);
        if (!ok) WriteLog(" ガイドの指示を受けられません : " + err);
        return ok;
    }

private:
    TFormActions actions_;
    tolvane::TGuideStepRunner runner_;
    TWinCmdWindow* receiver_;
};

}  // namespace

// The new link is owned by the form through its parent, so no pointer is kept here.
bool OpenGuideReceiver(TFormData* form) { return (new TGuideLink(form))->Open(); }

void TWinCmdGuideReporter::SendGuide(const std::string& program, const std::string& event, bool ok) {
    // The leading :: is needed: inside this method the plain name means the member itself, and the
    // call would recurse. The failure is shown only when a main window exists.
    if (::SendGuide(program, event, ok) == TSendGuideResult::Failed && FormData())
        FormData()->SetPanel(1, "ERROR(SEND)");
}
