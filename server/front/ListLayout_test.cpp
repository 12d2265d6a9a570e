// The record list's table laid out for the page.
#include <gtest/gtest.h>

#include <string>

#include "server/front/ListLayout.h"

namespace front {
namespace {

// The heading row moves into the list's table; a control is labelled by the
// heading of its own cell's column, a table inside a cell and the text of a
// value count for nothing.
TEST(FrontPage, ListHeadingsLabelTheirColumns) {
    const std::string list =
        "<b>t</b>\r<TABLE><TBODY>\r<tr bgcolor=#eee>\r<td>No</td>\r<td><b>Name</b> \"x\"</td>\r<td>Memo</td></tr>\r"
        "<TABLE Border=1><TBODY>\r<TR><td><Input type=Hidden Name=\"REC:3-1\" Value=\"1\"></td>"
        "<td><table><tr><td>in</td><td>cell</td></tr></table><Input Name=\"REC:4-1\" Value=\"type=hidden\"></td>"
        "<td><PRE><TextArea name=\"REC:9-1\"></TextArea></PRE><Input type=\"submit\" name=\"Submit:10-1\"></td></TR>"
        "</TBODY></TABLE>after";
    const std::string rows =
        "<TBODY><tr class=\"kel-head\" bgcolor=#eee>\r<td>No</td>\r<td><b>Name</b> \"x\"</td>\r<td>Memo</td></tr>\r"
        "<TR><td><Input type=Hidden Name=\"REC:3-1\" Value=\"1\"></td>"
        "<td data-label=\"Name &quot;x&quot;\"><table><tr><td>in</td><td>cell</td></tr></table>"
        "<Input aria-label=\"Name &quot;x&quot;\" Name=\"REC:4-1\" Value=\"type=hidden\"></td>"
        "<td data-label=\"Memo\"><PRE><TextArea aria-label=\"Memo\" name=\"REC:9-1\"></TextArea></PRE>"
        "<Input type=\"submit\" name=\"Submit:10-1\"></td></TR></TBODY></TABLE>";
    EXPECT_EQ(LayOutList(list, false), "<b>t</b>\r\r<div class=\"kel-box\"><TABLE Border=1>" + rows + "</div>after");
    EXPECT_EQ(LayOutList(list, true), "<b>t</b>\r\r<TABLE class=\"kel-stack\" Border=1>" + rows + "after");
    const std::string plain = "<TABLE><TBODY><TR><td><Input Name=\"Text:4\"></td></TR></TBODY></TABLE>";
    EXPECT_EQ(LayOutList(plain, true), plain);
}

}  // namespace
}  // namespace front
