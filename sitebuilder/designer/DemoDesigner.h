#pragma once
// The start of the designer's window tests on the front program's demo
// entries: a scratch system root with the shipped model trees and the demo
// user's entries, the site builder started on Guest/Order with the designer
// registered, scripted dialogs, and small helpers to find and press controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <initializer_list>
#include <string>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

// Runs the event loop until `timer` fires (true) or `bound` ms pass.
inline bool WaitForTimeout(QTimer* timer, int bound = 20000) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(bound);
    loop.exec();
    return guard.isActive();
}

class TDemoDesigner : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string userDir = root + "/User/Guest";
    TScriptedDialogs dialogs;

    // The demo entries copied into Guest's Entry folder.
    void StartOn(std::initializer_list<const char*> files) { StartFrom(KEL_DEMO "/User/Guest/Entry", files); }
    // The same with the entries of the folder `entries`.
    void StartFrom(const std::string& entries, std::initializer_list<const char*> files) {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(root + "/Setup/Site");
        pfs::MakeDirs(userDir + "/Entry");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(std::string(KEL_SHIPPED_TREES) + "/" + n, root + "/Setup/Site/" + n);
        for (const char* f : files)
            ASSERT_TRUE(pfs::CopyFile(entries + "/" + f, userDir + "/Entry/" + f));
        RegisterEntryDesigner();
        StartBrannock(root + "/Home", {"Guest", "Order"});
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }
    template <class T>
    static T* Child(QObject* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(nullptr, c) << name;
        return c;
    }
    static void Click(QObject* w, const char* name) {
        if (auto* b = Child<QAbstractButton>(w, name)) QTest::mouseClick(b, Qt::LeftButton);
    }
    // A command of the frame's menus, which must be enabled.
    static void Trigger(const char* name) {
        QAction* a = FormMenu()->findChild<QAction*>(name);
        ASSERT_NE(nullptr, a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
};
