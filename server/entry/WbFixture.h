#pragma once
// Test fixture of the choice, label and calendar writers: the system root of
// QuilletFixture and a run state whose items are given column by column,
// with empty output and item buffers.
#include <map>
#include <string>
#include <vector>

#include "server/entry/QuilletFixture.h"
#include "shared/core/WbCommon.h"

namespace quillet {

class WbFixture : public QuilletFixture {
protected:
    using Item = std::map<int, std::string>;

    void SetUp() override {
        QuilletFixture::SetUp();
        HtmlBuffer().clear();
        ItemBuffer().clear();
    }
    void TearDown() override {
        HtmlBuffer().clear();
        ItemBuffer().clear();
        QuilletFixture::TearDown();
    }

    // A run state of user "taro" with CGI path "/cgi/q" and items 1, 2, ...
    // (their designed values kept).
    TRunState Items(const std::vector<Item>& items) {
        TRunState rs = State();
        rs.ROOT = root;
        rs.USERDIR = root + "/User";
        rs.user = "taro";
        rs.cgiPath = "/cgi/q";
        rs.linkEntry = "shop";
        rs.entryDir = entryDir;
        rs.dataDir = dataDir;
        rs.arForm.assign(items.size() + 1, TArFormData());
        rs.glCount = static_cast<int>(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            for (const auto& c : items[i]) rs.arForm[i + 1][c.first] = c.second;
        // The designed values, as the record engine keeps them.
        rs.list.savedValue.assign(rs.arForm.size(), std::string());
        for (std::size_t i = 1; i < rs.arForm.size(); ++i) rs.list.savedValue[i] = rs.arForm[i][FM_VALUE];
        return rs;
    }

    // The item buffer, emptied.
    static std::string TakeItems() {
        std::string out = ItemBuffer();
        ItemBuffer().clear();
        return out;
    }
    // The output buffer, emptied.
    static std::string TakeHtml() {
        std::string out = HtmlBuffer();
        HtmlBuffer().clear();
        return out;
    }
};

}  // namespace quillet
