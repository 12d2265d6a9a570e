#pragma once
// The page host of the desktop programs (previews, the built-in browser, the
// guide's step pages, help pages). Pages are shown without scripts and
// without any host object exposed to them; addresses outside the local
// files (http, https, mailto) are handed to the shell's opener. Texts and
// paths are Shift_JIS (CP932).
#include <functional>
#include <string>

class QWidget;

class TBrowserHost {
public:
    virtual ~TBrowserHost() = default;
    // Shows a local page (a file path, or "file:" address). False with a
    // message when it cannot be read.
    virtual bool Navigate(const std::string& path, std::string& err) = 0;
    // Shows the HTML text; relative references are taken from `baseDir`.
    virtual void LoadHtml(const std::string& html, const std::string& baseDir) = 0;
    // The source of the shown page, as it was read.
    virtual std::string DocumentSource() const = 0;
    // The address of the shown page (empty for LoadHtml text).
    virtual std::string LocationURL() const = 0;
    virtual QWidget* Widget() = 0;

    // The shown pages (Navigate and LoadHtml) in order: Back and Forward show
    // the page before or after the current one again (a file is read anew);
    // false with a message when there is none or it cannot be read.
    virtual bool Back(std::string& err) = 0;
    virtual bool Forward(std::string& err) = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    // Breaks off the page being shown. Local pages are read whole in one
    // step, so no load outlives its Navigate and this has nothing to end.
    virtual void Stop() = 0;
    // `before` runs when a page is about to be read, `complete` when the
    // navigation has ended (shown or failed); either may be empty.
    virtual void SetNavigationEvents(std::function<void()> before, std::function<void()> complete) = 0;
};

// The opener of outside addresses (the shell's open). The program sets it
// at start; without one an outside address is refused with a message.
using TShellOpener = std::function<bool(const std::string& address, std::string& err)>;
void SetShellOpener(TShellOpener opener);
bool HasShellOpener();
bool OpenOutside(const std::string& address, std::string& err);

// True for addresses that leave the local files: http:, https:, mailto:,
// ftp: (any case).
bool IsOutsideAddress(const std::string& address);

// The host over a text browser widget. `parent` owns the widget.
TBrowserHost* NewTextBrowserHost(QWidget* parent);

// Decodes a page's bytes: UTF-8 when the page declares it (a "charset=utf-8"
// in its head) or begins with the UTF-8 mark, else Shift_JIS; the result is
// Shift_JIS.
std::string PageTextFromBytes(const std::string& bytes);
