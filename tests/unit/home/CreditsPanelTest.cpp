/*
 * Checks how CreditsPanel::Paginate turns a plain-text notice into pages of text. The first test
 * runs a small notice through a huge budget and a tiny one and compares the joined text and the
 * page breaks. The second runs the NOTICE file of the source tree through kPageBudget, then
 * searches the joined pages for the names and licences that must be there.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/Files.h"
#include "home/CreditsPanel.h"

namespace sn::test {
namespace {

TEST(CreditsPanel, NoticeLinesJoinIntoEntriesUnderTheirHeadingsAndSectionsStayWhole) {
    const std::string notice =
        "Intro that was wrapped\n"
        "at a desk's width.\n"
        "\n"
        "Libraries\n"
        "  glm 0.9.9 (Debian libglm-dev)\n"
        "    Copyright 2005 G-Truc Creation. Licence: the MIT\n"
        "    licence (below).\n"
        "  SQLite 3.40\n"
        "    By D. Richard Hipp. Licence: public domain.\n"
        "\n"
        "The zlib licence\n"
        "  Permission is granted to anyone, subject to:\n"
        "\n"
        "  1. The origin of this software must not\n"
        "     be misrepresented.\n"
        "  2. This notice may not be removed.\n";
    // The budget is far above the notice's length, so every section lands on one page and the
    // exact text shows the joining alone: wrapped lines become one line, an entry's deeper lines
    // follow its heading directly, and a blank line parts one entry or numbered paragraph from the
    // next.
    const std::vector<std::string> pages = CreditsPanel::Paginate(notice, 10000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0],
              "Intro that was wrapped at a desk's width.\n\n"
              "Libraries\n\n"
              "glm 0.9.9 (Debian libglm-dev)\n"
              "Copyright 2005 G-Truc Creation. Licence: the MIT licence (below).\n\n"
              "SQLite 3.40\n"
              "By D. Richard Hipp. Licence: public domain.\n\n"
              "The zlib licence\n\n"
              "Permission is granted to anyone, subject to:\n\n"
              "1. The origin of this software must not be misrepresented.\n\n"
              "2. This notice may not be removed.");

    // A small budget: a page per section, none cut in two however long, a licence's paragraphs
    // kept with its heading.
    const std::vector<std::string> small = CreditsPanel::Paginate(notice, 50);
    ASSERT_EQ(small.size(), 3u);
    EXPECT_EQ(small[0], "Intro that was wrapped at a desk's width.");
    // rfind from position 0 can only match at the very start, so a result of 0 means the page
    // begins with this heading.
    EXPECT_EQ(small[1].rfind("Libraries\n", 0), 0u);
    EXPECT_NE(small[1].find("public domain."), std::string::npos);
    EXPECT_EQ(small[2].rfind("The zlib licence\n", 0), 0u);
    EXPECT_NE(small[2].find("2. This notice"), std::string::npos);
    EXPECT_TRUE(CreditsPanel::Paginate("", 50).empty());
    // Lines of spaces or a lone CRLF count as blank, so such a notice gives no page rather than an
    // empty one.
    EXPECT_TRUE(CreditsPanel::Paginate("\n  \n\r\n", 50).empty());
}

TEST(CreditsPanel, TheShippedNoticeFitsItsPagesAndNamesTheArtworkLicenceAndEveryLibrary) {
    // The tests run in the source tree.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(test::SourcePath("NOTICE"), bytes));
    const std::vector<std::string> pages =
        CreditsPanel::Paginate(std::string(bytes.begin(), bytes.end()), CreditsPanel::kPageBudget);
    std::string all;
    for (const std::string& p : pages) {
        // Paginate never cuts a section, so a single section of NOTICE longer than the budget
        // would make an oversized page and fail here.
        EXPECT_LE(p.size(), CreditsPanel::kPageBudget);
        // The newline keeps the end of one page from joining the start of the next, so no name is
        // found across a page break.
        all += p + "\n";
    }
    EXPECT_GE(pages.size(), 3u);
    for (const char* name :
         {"CC-BY 4.0", "Twemoji", "WenQuanYi", "stb", "glm", "nlohmann/json", "{fmt}", "SDL", "SQLite",
          "Emscripten", "musl", "dlmalloc", "libc++", "The MIT licence", "The zlib licence"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace sn::test
