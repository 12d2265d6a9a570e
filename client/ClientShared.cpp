/*
 * Keeps one process-wide copy of the shared pointers; the getters return nullptr until they are
 * set and own nothing.
 */
#include "client/ClientShared.h"

#include "client/FeSettei.h"

namespace {

TClientShared gShared;

}  // namespace

void SetClientShared(const TClientShared& shared) { gShared = shared; }

TFormOut* FormOutWindow() { return gShared.out; }
TFormSettei* FormSetteiWindow() { return gShared.settei; }
const TSetteiModel* ClientSettings() { return gShared.settei ? &gShared.settei->Model() : nullptr; }
TDM* ClientDM() { return gShared.dm; }
