/*
 * Holds one page's text between Load and Save. Load works out from the raw bytes whether the page
 * may be written and which line ends it uses, and Save depends on both answers. The document's
 * modified flag marks unsaved edits: Load and Save clear it, and it guards edits against a reload.
 */
#include "sitebuilder/frame/SourcePage.h"

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/jconvert.h"
#include "shared/gui/QtText.h"

TSourcePage::TSourcePage(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("MemoText");
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!readOnly_ && document()->isModified() && edited) edited();
    });
}

bool TSourcePage::Load(const std::string& file, bool force) {
    if (!force && file == file_ && document()->isModified()) return false;
    file_ = file;
    std::string bytes;
    clear();
    if (file.empty() || !pfs::ReadFile(file, bytes)) {
        document()->setModified(false);
        return false;
    }
    const int code = DetectJCode(bytes);
    // A page in an accepted code still becomes read-only when PageTextFromBytes would change its
    // bytes.
    readOnly_ = !(code == kJcSjis || code == kJcAscii) || PageTextFromBytes(bytes) != bytes;
    // A page without a line break counts as CRLF.
    crlf_ = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos;
    setPlainText(ToQt(readOnly_ ? PageTextFromBytes(bytes) : bytes));
    setReadOnly(readOnly_);
    document()->setModified(false);
    return true;
}

bool TSourcePage::Save(const std::string& file) {
    if (readOnly_ || file.empty()) return false;
    const std::string text = FromQt(toPlainText());
    std::string out;
    if (crlf_) {
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
    } else {
        out = text;
    }
    std::string err;
    if (!pfs::WriteFileAtomic(file, out, &err)) return false;
    document()->setModified(false);
    return true;
}
