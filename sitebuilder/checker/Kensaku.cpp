#include "sitebuilder/checker/Kensaku.h"

#include "platform/fs/Fs.h"

void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry) {
    const std::string name = pfs::BaseName(address);
    const std::size_t bang = name.find('!');
    user = bang == std::string::npos ? name : name.substr(0, bang);
    entry = bang == std::string::npos ? std::string() : name.substr(bang + 1);
    entry = entry.substr(0, entry.find('.'));
    userEntry = user + "!" + entry;
}

bool KensakuExec(int, int, std::string& message, const std::string&, const std::string&,
                 const std::string&, const std::string&) {
    KensakuKekka().clear();
    message = "サイト検索はまだ使えません";
    return false;
}

std::vector<TKensakuHit>& KensakuKekka() {
    static std::vector<TKensakuHit> hits;
    return hits;
}
