/*
 * Passes each log text on to one sink shared program-wide.
 */
#include "datamanager/DmLog.h"

#include "shared/core/LogSink.h"

namespace {
TLogSink gSink;
}

void DmLog(const std::string& text) { gSink.Write(text); }
void SetDmLogSink(std::function<void(const std::string&)> sink) { gSink.Set(std::move(sink)); }
