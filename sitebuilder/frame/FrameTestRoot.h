#pragma once
// The start of the frame tests: a scratch system root below a temporary
// folder, its own settings folder, and the application's loop cleared of the
// quit an earlier test's frame asked for (which would keep every later modal
// loop from running).
#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/SetupModel.h"

// <tmp>/config becomes the settings folder; <root>/Home is made.
inline void PrepareFrameRoot(const std::string& tmp, const std::string& root) {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    pfs::MakeDirs(root + "/Home");
    pfs::MakeDirs(tmp + "/config");
    setenv("KELVODRA_CONFIG_DIR", (tmp + "/config").c_str(), 1);
}

// The shipped model trees into <root>/Setup/Site, and the user Guest's
// Site folder.
inline void CopyModelTrees(const std::string& root) {
    const std::string shipped = KEL_TESTDATA "/../../data/Setup";
    pfs::MakeDirs(root + "/Setup/Site");
    for (const std::string& n : TSetupModel::ModelTreeNames())
        pfs::CopyFile(shipped + "/Site/" + n, root + "/Setup/Site/" + n);
    pfs::MakeDirs(root + "/User/Guest/Site");
}

// The texts of a tree's nodes, parents before children.
inline std::vector<std::string> TreeTexts(QTreeWidget* t) {
    std::vector<std::string> out;
    for (QTreeWidgetItemIterator it(t); *it; ++it) out.push_back(FromQt((*it)->text(0)));
    return out;
}

inline bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
