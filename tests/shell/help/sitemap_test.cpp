// Reading help contents and index files, as help compilers and editors
// write them.

#include "shell/help/chm_file.h"
#include "shell/help/sitemap.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

// Feeds literal help markup to parseSitemap and checks the tree it returns: names, topic files in
// locals, and children. The first test also runs flattenSitemap over its tree, and the last one
// checks normalizeObjectPath alone against a table of link targets and stored paths. Each test
// builds its own input, so none depends on another having run.
TEST(Sitemap, NestsEntriesUnderTheEntryBeforeEachList)
{
    // The first OBJECT is of type "text/site properties" and must give no entry, or the top level
    // would hold three entries instead of two. The LI tags are not closed, so the nesting has to
    // come from the UL tags.
    const auto entries = parseSitemap(R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>
<UL>
  <LI><OBJECT type="text/sitemap"><param name="Name" value="Book"><param name="Local" value="book.htm"></OBJECT>
  <UL>
    <LI><OBJECT type="text/sitemap"><param name="Name" value="Page 1"><param name="Local" value="p1.htm"></OBJECT>
    <LI><OBJECT type="text/sitemap"><param name="Name" value="Inner book"></OBJECT>
    <UL>
      <LI><OBJECT type="text/sitemap"><param name="Name" value="Deep"><param name="Local" value="deep.htm"></OBJECT>
    </UL>
    <LI><OBJECT type="text/sitemap"><param name="Name" value="Page 2"><param name="Local" value="p2.htm"></OBJECT>
  </UL>
  <LI><OBJECT type="text/sitemap"><param name="Name" value="After"><param name="Local" value="after.htm"></OBJECT>
</UL></BODY></HTML>)");

    // The size checks are ASSERTs because the lines after them index into the vector; on a shorter
    // one that would be undefined behaviour, so the test has to stop here.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Book");
    EXPECT_EQ(entries[0].firstLocal(), "book.htm");
    ASSERT_EQ(entries[0].children.size(), 3u);
    EXPECT_EQ(entries[0].children[0].name, "Page 1");
    EXPECT_EQ(entries[0].children[1].name, "Inner book");
    // An entry without a Local is kept, since it still carries a name and children.
    EXPECT_TRUE(entries[0].children[1].locals.empty());
    ASSERT_EQ(entries[0].children[1].children.size(), 1u);
    EXPECT_EQ(entries[0].children[1].children[0].firstLocal(), "deep.htm");
    // Page 2 comes after the end of the inner list, so it belongs to Book again and not to Inner
    // book.
    EXPECT_EQ(entries[0].children[2].name, "Page 2");
    EXPECT_EQ(entries[1].name, "After");

    // The flat order is depth first, each parent before its children: Deep stands between Inner
    // book and Page 2.
    std::vector<std::string> order;
    for (const SitemapEntry* entry : flattenSitemap(entries))
        order.push_back(entry->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Book", "Page 1", "Inner book", "Deep", "Page 2", "After"}));
}

TEST(Sitemap, ToleratesTheWaysTheFilesAreWritten)
{
    // The field what names the case in a failure message, as all cases share the same checks.
    struct Case {
        const char* what;
        const char* text;
        const char* name;
        const char* local;
    };
    const Case cases[] = {
        {"lower-case tags and type",
         R"(<ul><li><object type="TEXT/SITEMAP"><param name="name" value="A"><param name="local" value="a.htm"></object></ul>)",
         "A", "a.htm"},
        {"bare and single-quoted values",
         "<UL><LI><OBJECT type=text/sitemap><PARAM name=Name value='It is'><PARAM name=Local "
         "value=a.htm></OBJECT></UL>",
         "It is", "a.htm"},
        {"character references",
         R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="What&#39;s &quot;New&quot; &amp; more"><param name="Local" value="w.htm"></OBJECT></UL>)",
         "What's \"New\" & more", "w.htm"},
        {"an apostrophe inside double quotes",
         R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="What's New"><param name="Local" value="w.htm"></OBJECT></UL>)",
         "What's New", "w.htm"},
        {"attributes across lines, self-closed params",
         "<UL>\n<LI>\n<OBJECT\n type=\"text/sitemap\">\n<param\n name=\"Name\"\n value=\"A\"/>\n<param "
         "name=\"Local\" value=\"a.htm\"/>\n</OBJECT>\n</UL>",
         "A", "a.htm"},
        {"comments are skipped",
         R"(<!-- <OBJECT type="text/sitemap"><param name="Name" value="Hidden"></OBJECT> --><UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.htm"></OBJECT></UL>)",
         "A", "a.htm"},
        {"no list at all",
         R"(<OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.htm"></OBJECT>)",
         "A", "a.htm"},
    };
    // Every text must give exactly one entry; in the comment case, reading the Hidden object as
    // well would make it two. A wrong count ends the whole test, so the later cases are then not
    // tried.
    for (const Case& c : cases) {
        const auto entries = parseSitemap(c.text);
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].name, c.name) << c.what;
        EXPECT_EQ(entries[0].firstLocal(), c.local) << c.what;
    }
}

TEST(Sitemap, IndexKeywordKeepsItsFirstNameAndEveryTopic)
{
    // One object holds two topics, each with its own title before it. Only the first Name becomes
    // the entry's name; the later ones, "Saving a page" and "Menus", must not replace it, while
    // both Local values are collected in order.
    const auto entries = parseSitemap(R"(<UL><LI><OBJECT type="text/sitemap">
        <param name="Name" value="Save"><param name="Name" value="Saving a page"><param name="Local" value="saving.htm">
        <param name="Name" value="Menus"><param name="Local" value="menus.htm"></OBJECT></UL>)");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Save");
    EXPECT_EQ(entries[0].locals, (std::vector<std::string>{"saving.htm", "menus.htm"}));
}

TEST(Sitemap, BrokenTextGivesWhatCanBeReadAndNoCrash)
{
    // None of these may give an entry. Even a complete Name is not enough when its OBJECT is never
    // closed, and a param outside an OBJECT counts for nothing.
    const char* broken[] = {
        "",
        "<",
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"unterminated",
        "</UL></UL></UL><UL><UL><UL>",
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">",  // no </OBJECT>
        "<OBJECT type=\"text/sitemap\"></OBJECT>",                                  // neither name nor topic
        "&#99999999999; &#x; &bogus; <param name=Name value=x>",
    };
    for (const char* text : broken)
        EXPECT_TRUE(parseSitemap(text).empty()) << text;

    // Too many list ends do not lose the entries that follow.
    const auto entries = parseSitemap(
        R"(<UL></UL></UL><UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"></OBJECT></UL>)");
    // The input closes one list more than it opens.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "A");
}

TEST(NormalizeObjectPath, GivesThePathTheFileStores)
{
    // A fragment or query is cut off, backslashes become slashes, and ".." cannot climb above the
    // root, so "../../a.htm" ends at "/a.htm". Everything up to "::" is dropped. A target with no
    // path left, such as "#only", gives an empty text and not "/".
    const std::pair<const char*, const char*> cases[] = {
        {"welcome.htm", "/welcome.htm"},
        {"/welcome.htm", "/welcome.htm"},
        {"result_page.htm#styles", "/result_page.htm"},
        {"a.htm?x=1", "/a.htm"},
        {"topics\\b.htm", "/topics/b.htm"},
        {"topics/../a.htm", "/a.htm"},
        {"./a.htm", "/a.htm"},
        {"../../a.htm", "/a.htm"},
        {"ms-its:sonorix.chm::/a.htm", "/a.htm"},
        {"mk:@MSITStore:C:\\x\\sonorix.chm::/dir/a.htm#top", "/dir/a.htm"},
        {"", ""},
        {"#only", ""},
    };
    for (const auto& [target, path] : cases)
        EXPECT_EQ(normalizeObjectPath(target), path) << target;
}

}  // namespace
}  // namespace sonorix
