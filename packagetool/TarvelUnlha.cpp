/*
 * Builds the archiver window and turns its input fields into runs of the archiver component, whose
 * output lines end up in the log. The buttons and ExecLha all meet in Run, which reads folder,
 * archive and patterns from the widgets and not from parameters; a caller must therefore fill the
 * fields first, as ExecLha does. One Unlha object serves every run, so Run sets it up anew before
 * Execute. Field texts and placement are read in the constructor and written back in closeEvent.
 */
#include "packagetool/TarvelUnlha.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"

TFormLha::TFormLha(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormLha");
    setWindowTitle(ToQt("FormLha"));
    QAction* close = menuBar()->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("MenuClose");
    // Going through close() raises closeEvent, which stores the fields and the placement.
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* clear = menuBar()->addAction(ToQt("消去(&E)"));
    clear->setObjectName("MenuClear");
    // The log is created further down; this works because memo_ is read through this when the
    // action fires, not when it is connected.
    connect(clear, &QAction::triggered, this, [this] { memo_->clear(); });

    auto* central = new QWidget(this);
    auto* form = new QFormLayout;
    editDir_ = new QLineEdit;
    editDir_->setObjectName("EditDir");
    editFile_ = new QLineEdit;
    editFile_->setObjectName("EditFile");
    editPattern_ = new QLineEdit;
    editPattern_->setObjectName("EditPattern");
    form->addRow(ToQt("ディレクトリ"), editDir_);
    form->addRow(ToQt("ファイル名称"), editFile_);
    form->addRow(ToQt("パターン"), editPattern_);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> bts[] = {
        {"BtCompress", "圧縮(&A)"}, {"BtExtract", "解凍(&K)"}, {"BtList", "一覧(&L)"}};
    for (const auto& b : bts) {
        auto* bt = new QPushButton(ToQt(b.second));
        bt->setObjectName(b.first);
        buttons->addWidget(bt);
        // The lambda outlives the loop, so it captures its own copy of the name. The name picks
        // the command, and whatever is neither BtCompress nor BtExtract lists.
        const std::string name = b.first;
        connect(bt, &QPushButton::clicked, this, [this, name] {
            if (name == "BtCompress") Compress();
            else if (name == "BtExtract") Extract();
            else List();
        });
    }
    checkDebug_ = new QCheckBox(ToQt("Debug"));
    checkDebug_->setObjectName("CheckDebug");
    buttons->addWidget(checkDebug_);
    buttons->addStretch();
    memo_ = new QPlainTextEdit;
    memo_->setObjectName("MemoLog");
    memo_->setReadOnly(true);
    auto* v = new QVBoxLayout(central);
    v->addLayout(form);
    v->addLayout(buttons);
    v->addWidget(memo_);
    setCentralWidget(central);

    // The keys are the ones closeEvent writes. With nothing stored yet the window opens at 120,120
    // with 520 by 360 and empty fields. The texts can be set only now that the widgets exist.
    reg::TRegIniFile r(reg::RegKey::Common);
    setGeometry(r.ReadInteger("Window", "fmLha.Left", 120), r.ReadInteger("Window", "fmLha.Top", 120),
                r.ReadInteger("Window", "fmLha.Width", 520), r.ReadInteger("Window", "fmLha.Height", 360));
    editDir_->setText(ToQt(r.ReadString("Window", "fmLha.Dir", "")));
    editFile_->setText(ToQt(r.ReadString("Window", "fmLha.File", "")));
    editPattern_->setText(ToQt(r.ReadString("Window", "fmLha.Pattern", "")));
}

void TFormLha::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Common);
    r.WriteInteger("Window", "fmLha.Left", x());
    r.WriteInteger("Window", "fmLha.Top", y());
    r.WriteInteger("Window", "fmLha.Width", width());
    r.WriteInteger("Window", "fmLha.Height", height());
    r.WriteString("Window", "fmLha.Dir", FromQt(editDir_->text()));
    r.WriteString("Window", "fmLha.File", FromQt(editFile_->text()));
    r.WriteString("Window", "fmLha.Pattern", FromQt(editPattern_->text()));
    e->accept();
}

int TFormLha::Run(Op op) {
    // Tested before anything is touched, so a run in progress keeps its options, its output target
    // and its log. The early return also skips the failure box at the end.
    if (Unlha.IsRunning()) {
        Dialogs().MessageBox("Unlha32 Now Executing!", "Unlha Test", mbOK | mbIconWarning);
        return kLhaBusy;
    }
    // Must precede the switch, which sets only what its command needs: OpTmCheck, for one, is set
    // for Compress but not mentioned for Extract.
    Unlha.SetDefaultOptions();
    memo_->clear();
    std::vector<std::string> lines;
    // The component holds a pointer to this local vector, so it is reset right after Execute,
    // before the vector goes out of scope.
    Unlha.OutputLines = &lines;
    Unlha.Debug = checkDebug_->isChecked();
    Unlha.ARCFileName = FromQt(editFile_->text());
    switch (op) {
    case Op::Compress:
        Unlha.ARCPattern = FromQt(editPattern_->text());
        Unlha.BaseDirName = FromQt(editDir_->text());
        Unlha.Command = cmdUpdate;
        Unlha.ExecMode = exBackGround;
        Unlha.Options.OpReSearch = rsFileSearch;
        Unlha.Options.OpDirEffect = true;
        Unlha.Options.OpLogDisp = ldFileOnly;
        Unlha.Options.OpTmCheck = true;
        break;
    case Op::Extract:
        // The pattern field is not used here: the binding extracts whole archives and answers a
        // narrower pattern with kUnlhaErrCommand.
        Unlha.ARCPattern = "*.*";
        Unlha.BaseDirName = FromQt(editDir_->text());
        Unlha.Command = cmdExtract;
        Unlha.ExecMode = exForeGround;
        Unlha.Options.OpDirEffect = true;
        Unlha.Options.OpLogDisp = ldFileOnly;
        Unlha.Options.OpDlgYes = dyDirectory | dyReplaceFile;
        break;
    case Op::List:
        // Listing needs no folder; clearing it drops the one left by an earlier compress or
        // extract.
        Unlha.BaseDirName.clear();
        Unlha.Command = cmdList;
        Unlha.ExecMode = exForeGround;
        break;
    }
    const int result = Unlha.Execute();
    Unlha.OutputLines = nullptr;
    // The lines are shown for failed runs too, and before the message box, so the reason can be
    // read behind it. A trailing carriage return is cut from each line.
    for (const std::string& line : lines) {
        std::string l = line;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        memo_->appendPlainText(ToQt(l));
    }
    if (result != 0) Dialogs().MessageBox("Unlha32 Failed.", "Unlha Test", mbOK | mbIconError);
    return result;
}

int TFormLha::Compress() { return Run(Op::Compress); }
int TFormLha::Extract() { return Run(Op::Extract); }
int TFormLha::List() { return Run(Op::List); }

// The texts go through the widgets because Run reads them there. The patterns take effect for
// Compress only.
int TFormLha::ExecLha(TLhaMode mode, const std::string& folder, const std::string& archive,
                      const std::string& patterns) {
    editDir_->setText(ToQt(folder));
    editFile_->setText(ToQt(archive));
    editPattern_->setText(ToQt(patterns));
    return mode == TLhaMode::Compress ? Compress() : Extract();
}
