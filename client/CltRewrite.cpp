/*
 * Builds the new definition text in memory first and touches the disk last. SetDatabaseLine makes
 * the line that a caller can hand on as `dbLine`; a null `dbLine` keeps the "DBTYPE" lines as they
 * were read. SaveConnectSize runs the sequence of read, RewriteCltText, temporary file and rename.
 */
#include "client/CltRewrite.h"

#include <unistd.h>

#include <atomic>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/TextUtil.h"

// `line` is assigned only after the password has been protected, so a failure leaves the caller's
// string as it was. An empty password skips the protection and gives an empty field.
bool SetDatabaseLine(const TDBLineValues& v, std::string& line, std::string& message) {
    std::string stored;
    if (!v.password.empty()) {
        std::string err;
        if (!sec::ProtectText(v.password, stored, err)) {
            message = "パスワードを保護できません: " + err;
            return false;
        }
    }
    line = "DBTYPE\t1\t" + v.server + "\t" + v.database + "\t" + v.table + "\t" + v.user + "\t" + stored + "\t" +
           (v.dispDescending ? "on" : "");
    return true;
}

std::string RewriteCltText(const std::string& text, const std::string* dbLine, const TCltSizes& sizes) {
    std::string out;
    for (std::string line : SplitLines(text)) {
        if (line.compare(0, 4, "GRID") == 0 || line.compare(0, 8, "FormSize") == 0) continue;
        if (dbLine && line.compare(0, 6, "DBTYPE") == 0) line = *dbLine;
        out += line + "\r\n";
    }
    // These lines go to the end because the reader ignores a "GRID" line whose column it has not
    // read yet. Widths {50, 99} give "GRID", 0, 50 and "GRID", 1, 99.
    for (std::size_t c = 0; c < sizes.gridWidths.size(); ++c)
        out += "GRID\t" + std::to_string(c) + "\t" + std::to_string(sizes.gridWidths[c]) + "\r\n";
    out += "FormSize\t" + std::to_string(sizes.formWidth) + "\t" + std::to_string(sizes.formHeight) + "\t" +
           std::to_string(sizes.bodyHeight) + "\t" + std::to_string(sizes.noteHeight) + "\r\n";
    return out;
}

bool SaveConnectSize(const std::string& path, const std::string* dbLine, const TCltSizes& sizes,
                     std::string& message, const TRenameFn& rename) {
    std::string text, err;
    if (!pfs::ReadFile(path, text, &err)) {
        message = "Cannot Read " + path;
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id separates running programs and the atomic counter separates calls within one.
    // For Shop.clt, process 41 names its first file ".Shop.clt.rw41-0".
    const std::string temp = pfs::Join(pfs::DirName(path), "." + pfs::BaseName(path) + ".rw" +
                                                              std::to_string(::getpid()) + "-" +
                                                              std::to_string(counter++));
    if (!pfs::WriteFileAtomic(temp, RewriteCltText(text, dbLine, sizes), &err)) {
        message = "Cannot Write " + temp;
        pfs::RemoveFile(temp);
        return false;
    }
    // An empty `rename` function tests as false, so the default argument leads to pfs::Rename.
    const bool moved = rename ? rename(temp, path, &err) : pfs::Rename(temp, path, &err);
    if (!moved) {
        pfs::RemoveFile(temp);
        message = "Cannot Write " + path + " (" + err + ")";
        return false;
    }
    message = "設定保存完了 :" + path;
    return true;
}
