#pragma once
// The start of the frame tests: a scratch system root below a temporary
// folder, its own settings folder, and the application's loop cleared of the
// quit an earlier test's frame asked for (which would keep every later modal
// loop from running).
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/fs/Fs.h"

// <tmp>/config becomes the settings folder; <root>/Home is made.
inline void PrepareFrameRoot(const std::string& tmp, const std::string& root) {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    pfs::MakeDirs(root + "/Home");
    pfs::MakeDirs(tmp + "/config");
    setenv("KELVODRA_CONFIG_DIR", (tmp + "/config").c_str(), 1);
}
