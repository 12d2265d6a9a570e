#pragma once
// Where the embedded engine finds its root and keeps its lock files.
//
// The engine root is the folder "firebird" beside the running program (the
// build and make-site put it there): its firebird.conf runs the engine in
// SuperClassic mode, so several processes (Merrow, Tolvane, a test and its
// children) can open one database at once. The lock folder is "firebird"
// inside the private per-user runtime folder of platform/wincmd (mode 0700):
// one user's programs share it, nothing is shared with another user or a
// system server, and no root-owned folder is needed.
#include <string>

namespace fb {

// Sets FIREBIRD (unless set, and only when the root beside the program
// exists) and FIREBIRD_LOCK (unless set), once per process; every call of
// this layer into the client library comes after it. False, with a
// message, when the lock folder cannot be made private; the variables are
// then left alone and later calls try again. The engine is shut down when
// the process exits normally.
bool PrepareEngine(std::string& err);

}  // namespace fb
