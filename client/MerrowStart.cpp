/*
 * Builds the client's objects in order of dependence and frees them in the opposite order. The
 * shared record is published again after each addition, so the module is known before the main
 * window is constructed, and the export window before the settings window.
 */
#include "client/MerrowStart.h"

#include <QPointer>
#include <memory>

#include "client/ClientShared.h"
#include "client/FeClient.h"
#include "client/FeOut.h"
#include "client/FeSettei.h"
#include "platform/registry/Registry.h"
#include "shared/db/DM.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/SPIs.h"
#include "shared/gui/SmallForms.h"

namespace {

// Becomes null by itself when the window is deleted elsewhere, so EndMerrow can't delete it twice.
QPointer<TFormClient> gFormClient;
std::unique_ptr<TDM> gDM;
std::unique_ptr<TSPIs> gSPIs;

}  // namespace

TFormClient* FormClient() { return gFormClient; }

TFormClient* StartMerrow(const std::string& programDir, const std::vector<std::string>& args) {
    SetMemoBuild(false, reg::RegKey::Common);
    EnsureFormMemo();
    // The image plug-in host: pictures the program's own readers lack.
    if (!TSPIs::Current()) gSPIs = StartSPIs(programDir, WriteLog);
    gDM = std::make_unique<TDM>();
    TClientShared shared;
    shared.dm = gDM.get();
    SetClientShared(shared);
    auto* client = new TFormClient(programDir, args);
    gFormClient = client;
    EnsureFormMessage();
    shared.out = new TFormOut(client);
    shared.out->setWindowFlags(shared.out->windowFlags() | Qt::Window);
    // Points into the module, so the export window must be gone before gDM is reset.
    shared.out->Query = &gDM->IBQuery1;
    shared.out->showResultGrid = [client](bool shown) { client->Records().ShowResultGrid(shown); };
    SetClientShared(shared);
    shared.settei = new TFormSettei(client);
    shared.settei->setWindowFlags(shared.settei->windowFlags() | Qt::Window);
    SetClientShared(shared);
    client->show();
    return client;
}

void EndMerrow() {
    if (gFormClient) {
        // Deleting a widget sends no close event; closing it first lets the window's close
        // handling run.
        gFormClient->close();
        delete gFormClient;  // owns the export and settings windows
    }
    SetClientShared(TClientShared());
    gDM.reset();
    gSPIs.reset();
}
