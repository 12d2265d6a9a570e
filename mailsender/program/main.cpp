// Corvick: the mail sender (see mailsender/Corvick.h). Two or more arguments:
// the batch run, which makes no window and needs no display. Fewer: the
// window "メール送信処理" for manual sending.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "mailsender/Corvick.h"
#include "mailsender/form/MailSend.h"
#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/gui/QtJapanese.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg, err;
        if (!enc::FromUtf8(argv[i], arg, &err)) {
            std::fprintf(stderr, "Corvick: argument %d: %s\n", i, err.c_str());
            return 0;
        }
        args.push_back(arg);
    }
    TCorvickOptions options;
    options.programDir = pfs::ProgramDir();
    if (args.size() >= 2) return CorvickBatch(args, options);

    QApplication app(argc, argv);
    LoadQtJapanese(app);
    TFormMail form(args, options);
    form.show();
    app.exec();
    return 0;
}
