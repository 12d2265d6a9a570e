/*
 * Ties a file name field to the source page. Saving calls the page object given by SetSource
 * directly, while reloading and starting the editor go out through the callbacks in links_. The
 * text of the line edit is the one record of the current file, so each command reads it at the
 * click and a path typed by hand counts. Saving and reloading report their outcome on panel 3.
 */
#include "sitebuilder/frame/HtmlEditTab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/SourcePage.h"

THtmlEditTab::THtmlEditTab(TLinks links, QWidget* parent) : QWidget(parent), links_(std::move(links)) {
    setObjectName("TabEdHTML");
    auto* ebox = new QHBoxLayout(this);
    ebox->setContentsMargins(2, 2, 2, 2);
    editHTMLFile_ = new QLineEdit(this);
    editHTMLFile_->setObjectName("EditHTMLFile");
    btHTMLSave_ = new QPushButton(ToQt("上書保存"), this);
    btHTMLSave_->setObjectName("BtHTMLSave");
    btHTMLSave_->setEnabled(false);
    auto* reload = new QPushButton(ToQt("再読込"), this);
    reload->setObjectName("Button6");
    auto* editor = new QPushButton(ToQt("ｴﾃﾞｨﾀｰ"), this);
    editor->setObjectName("Button10");
    connect(btHTMLSave_, &QPushButton::clicked, this, &THtmlEditTab::BtHTMLSaveClick);
    connect(reload, &QPushButton::clicked, this, &THtmlEditTab::Button6Click);
    connect(editor, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an owner may leave a link unset and the click
        // does nothing.
        if (links_.startEditor) links_.startEditor(File());
    });
    ebox->addWidget(editHTMLFile_, 1);
    ebox->addWidget(btHTMLSave_);
    ebox->addWidget(reload);
    ebox->addWidget(editor);
}

std::string THtmlEditTab::File() const { return FromQt(editHTMLFile_->text()); }

void THtmlEditTab::SetFile(const std::string& file) { editHTMLFile_->setText(ToQt(file)); }

void THtmlEditTab::ClearFile() { editHTMLFile_->clear(); }

void THtmlEditTab::SetSaveEnabled(bool on) { btHTMLSave_->setEnabled(on); }

void THtmlEditTab::SetPanel(int i, const std::string& s) {
    if (links_.setPanel) links_.setPanel(i, s);
}

void THtmlEditTab::BtHTMLSaveClick() {
    const std::string file = File();
    // SetSource must have been called before a save. A read-only page ends it here without a
    // message.
    if (source_->ReadOnly()) return;
    if (source_->Save(file)) {
        SetPanel(3, "保存完了 " + file);
        // Only a successful save disables the button; after a failure it keeps its state, so the
        // user can try again.
        btHTMLSave_->setEnabled(false);
    } else {
        SetPanel(3, "保存失敗" + file);
    }
}

void THtmlEditTab::Button6Click() {
    const std::string file = File();
    std::string bytes;
    // The content read here is not used: it only proves the file readable, so a failed read leaves
    // the source page as it is.
    if (pfs::ReadFile(file, bytes)) {
        if (links_.reload) links_.reload(file);
        SetPanel(3, "読込完了" + file);
    } else {
        SetPanel(3, "読込エラー　" + file);
    }
}
