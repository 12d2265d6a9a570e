/*
 * Shows local pages and HTML texts in a text browser widget, converting between the callers' CP932
 * strings and Qt's Unicode. Navigate, LoadHtml and clicked links to local files show a page and
 * add it to a history; Back and Forward move an index through that history and show the entry
 * again. Clicked outside addresses go to one opener shared by all hosts, which SetShellOpener has
 * to set before the first such click.
 */
#include "platform/browser/BrowserHost.h"

#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"

namespace {

TShellOpener gOpener;

QString Q(const std::string& cp932) {
    const std::string u = enc::ToUtf8Lossy(cp932);
    return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string S(const QString& q) {
    const QByteArray u = q.toUtf8();
    return enc::FromUtf8Lossy(std::string_view(u.constData(), static_cast<std::size_t>(u.size())));
}

// Works byte by byte on ASCII letters, so the second byte of a CP932 character can change too. The
// result is fit only for comparing and searching; its length stays the same.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return s;
}

class TTextBrowserHost : public QTextBrowser, public TBrowserHost {
public:
    explicit TTextBrowserHost(QWidget* parent) : QTextBrowser(parent) {
        setObjectName("WebEntry");
        // Otherwise the widget would open a clicked link itself, past Follow and the history kept
        // here.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
    }

    bool Navigate(const std::string& path, std::string& err) override {
        if (before_) before_();
        const bool ok = Read(path, err);
        // The page is added before `complete_` runs, so the callback sees the new Back and Forward
        // state. A page that could not be read is not added. The path keeps its "#anchor", so
        // going back scrolls there again.
        if (ok) Push({path, std::string(), std::string()});
        if (complete_) complete_();
        return ok;
    }

    void LoadHtml(const std::string& html, const std::string& baseDir) override {
        if (before_) before_();
        ShowText(html, baseDir);
        // The whole text is kept, as there is no file to read again.
        Push({std::string(), html, baseDir});
        if (complete_) complete_();
    }

    bool Back(std::string& err) override { return Go(-1, err); }
    bool Forward(std::string& err) override { return Go(1, err); }
    bool CanGoBack() const override { return at_ > 0; }
    // Written as a sum so that an empty history (0 + 1 < 0) gives false; size() - 1 would wrap
    // round.
    bool CanGoForward() const override { return at_ + 1 < history_.size(); }
    void Stop() override {}
    void SetNavigationEvents(std::function<void()> before, std::function<void()> complete) override {
        before_ = std::move(before);
        complete_ = std::move(complete);
    }

    std::string DocumentSource() const override { return source_; }
    std::string LocationURL() const override { return location_; }
    QWidget* Widget() override { return this; }

    // Resources are read from local files only; nothing is fetched.
    QVariant loadResource(int type, const QUrl& name) override {
        // An empty result leaves an http image, for example, unloaded.
        if (!name.isLocalFile() && !name.isRelative()) return QVariant();
        return QTextBrowser::loadResource(type, name);
    }

private:
    // One shown page: a file (`path`) or a text with its base folder.
    struct TPage {
        // An empty `path` marks a text page; Go decides by this.
        std::string path, html, baseDir;
    };

    bool Read(const std::string& path, std::string& err) {
        std::string file = path;
        std::string anchor;
        if (Lower(file.substr(0, 5)) == "file:") {
            const QUrl url(Q(file));
            file = S(url.toLocalFile());
        }
        // "a.htm#step2" gives the file "a.htm" and the anchor "step2". A byte search is enough,
        // since '#' cannot be the second byte of a CP932 character.
        const std::size_t hash = file.find('#');
        if (hash != std::string::npos) {
            anchor = file.substr(hash + 1);
            file.resize(hash);
        }
        std::string bytes;
        // Returns before any member changes, so after a failure the old page, source and address
        // still belong together.
        if (!pfs::ReadFile(file, bytes, &err)) return false;
        source_ = PageTextFromBytes(bytes);
        location_ = file;
        Show(source_, pfs::DirName(file));
        // Only after Show, because the anchor has to be in the document first.
        if (!anchor.empty()) scrollToAnchor(Q(anchor));
        return true;
    }

    void ShowText(const std::string& html, const std::string& baseDir) {
        source_ = html;
        location_.clear();
        Show(html, baseDir);
    }

    // A new page drops the pages after the current one.
    void Push(TPage page) {
        // With three pages and at_ = 0, one page is kept, the new one is added and at_ becomes 1.
        // In an empty history the resize would add a blank page, hence the test.
        if (!history_.empty()) history_.resize(at_ + 1);
        history_.push_back(std::move(page));
        at_ = history_.size() - 1;
    }

    bool Go(int step, std::string& err) {
        if (step < 0 ? !CanGoBack() : !CanGoForward()) {
            err = step < 0 ? "前のページがありません" : "次のページがありません";
            return false;
        }
        if (before_) before_();
        // A step of -1 wraps in the unsigned sum and still gives at_ - 1; the check above keeps
        // the index in range. The reference holds because neither Read nor ShowText touches the
        // history.
        const TPage& page = history_[at_ + step];
        bool ok = true;
        if (page.path.empty()) ShowText(page.html, page.baseDir);
        else ok = Read(page.path, err);
        // Moves only after success, so at_ keeps naming the page still on show.
        if (ok) at_ += step;
        if (complete_) complete_();
        return ok;
    }

    void Show(const std::string& html, const std::string& baseDir) {
        std::string disk;
        pfs::ToDisk(baseDir.empty() ? "." : baseDir, disk);
        // The final slash matters: without it, "img/a.gif" would replace the last folder of the
        // base instead of going below it.
        document()->setBaseUrl(QUrl::fromLocalFile(QString::fromUtf8(disk.c_str()) + "/"));
        setHtml(Q(html));
    }

    void Follow(const QUrl& url) {
        std::string err;
        const std::string address = S(url.toString());
        if (IsOutsideAddress(address)) {
            OpenOutside(address, err);
            return;
        }
        QUrl resolved = document()->baseUrl().resolved(url);
        if (resolved.isLocalFile()) {
            std::string path;
            const QByteArray local = resolved.toLocalFile().toUtf8();
            if (pfs::FromDisk(local.constData(), path)) {
                // toLocalFile leaves out the fragment, so it is put back in the form that Read
                // splits.
                if (resolved.hasFragment()) path += "#" + S(resolved.fragment());
                Navigate(path, err);
            }
        } else if (url.hasFragment()) {
            scrollToAnchor(url.fragment());
        }
    }

    std::string source_;
    std::string location_;
    std::vector<TPage> history_;
    // Index of the current page; it has a meaning only when the history is not empty.
    std::size_t at_ = 0;
    std::function<void()> before_, complete_;
};

}  // namespace

void SetShellOpener(TShellOpener opener) { gOpener = std::move(opener); }
bool HasShellOpener() { return static_cast<bool>(gOpener); }

bool OpenOutside(const std::string& address, std::string& err) {
    if (!gOpener) {
        err = "外部のアドレスを開く手段がありません: " + address;
        return false;
    }
    return gOpener(address, err);
}

bool IsOutsideAddress(const std::string& address) {
    // Eight characters cover the longest prefix, "mailto:" with seven. rfind with position 0 tests
    // the start only.
    const std::string a = Lower(address.substr(0, 8));
    return a.rfind("http:", 0) == 0 || a.rfind("https:", 0) == 0 || a.rfind("mailto:", 0) == 0 ||
           a.rfind("ftp:", 0) == 0;
}

TBrowserHost* NewTextBrowserHost(QWidget* parent) { return new TTextBrowserHost(parent); }

std::string PageTextFromBytes(const std::string& bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return enc::FromUtf8Lossy(bytes.substr(3));
    // A declaration counts only within the first 2048 bytes, and only the first "charset=" is
    // looked at.
    const std::string head = Lower(bytes.substr(0, 2048));
    const std::size_t cs = head.find("charset=");
    if (cs != std::string::npos) {
        // Steps over the eight characters of "charset=", then over quotes and blanks, so
        // charset="utf-8" is found too.
        std::size_t p = cs + 8;
        while (p < head.size() && (head[p] == '"' || head[p] == '\'' || head[p] == ' ')) ++p;
        if (head.compare(p, 5, "utf-8") == 0 || head.compare(p, 4, "utf8") == 0) {
            std::string out;
            // The exact conversion is tried first; the lossy one serves pages with text that does
            // not convert.
            if (enc::FromUtf8(bytes, out)) return out;
            return enc::FromUtf8Lossy(bytes);
        }
    }
    // Everything else is taken as CP932 and returned unchanged, including pages that declare
    // another charset.
    return bytes;
}
