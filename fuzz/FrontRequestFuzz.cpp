// The front program's request: the query string and the form body of a
// visitor, answered in this process for the user "taro" with the entry
// "shop" (the fixture of three records) and the board "Board". Quillet is not
// beside the harness, so a request that gets as far as starting it ends in
// the error page of a program that cannot be started.
// Parts: 0 the query string, 1 the form body (a POST when not empty), 2 the
// content type (default application/x-www-form-urlencoded).
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "server/front/Front.h"

#ifndef KEL_FUZZ_FIXTURES
#error "KEL_FUZZ_FIXTURES names the folder of the fixtures"
#endif

namespace {

std::string Fixture(const std::string& name) {
    std::string bytes;
    if (!pfs::ReadFile(std::string(KEL_FUZZ_FIXTURES) + "/" + name, bytes)) std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 3);
    static const std::string records = Fixture("shop.dat");
    static const bool once = [] {
        kfuzz::Put(kfuzz::Home() + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + kfuzz::Root() +
                                                     "\r\nUSERDIR\t" + kfuzz::Root() +
                                                     "/User\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n");
        kfuzz::Put(kfuzz::EntryDir() + "/shop.ext", Fixture("shop.ext"));
        // The server key that signs the forms' tokens.
        if (!pfs::MakeDirs(kfuzz::Root() + "/Settings")) std::abort();
        kfuzz::Put(kfuzz::Root() + "/Settings/Server.key", std::string(64, 'a'));
        kfuzz::Put(kfuzz::DataDir() + "/Board.dat", "1\tTitle\tA\r\n");
        kfuzz::Put(kfuzz::DataDir() + "/Board0001.dat", "1\t0\t2009/06/15 12:30:05\tA\r\n");
        return true;
    }();
    (void)once;
    kfuzz::Put(kfuzz::DataDir() + "/shop.dat", records);

    front::TCgiRequest request;
    request.home = kfuzz::Home();
    request.method = parts[1].empty() ? "GET" : "POST";
    request.query = parts[0];
    request.contentType = parts[2].empty() ? "application/x-www-form-urlencoded" : parts[2];
    request.contentLength = std::to_string(parts[1].size());
    request.scriptName = "/bn/Mordaunt.exe";
    const std::string& body = parts[1];
    request.readBody = [&body](std::size_t n, std::string& out) {
        if (n > body.size()) return false;
        out = body.substr(0, n);
        return true;
    };
    front::TCgiResponse response;
    front::HandleRequest(request, response);
    response.Text();
    return 0;
}
