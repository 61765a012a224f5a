// The guard tag: where it goes into a page, how it comes out again, and which files of a
// project count as guarded pages.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/files.h"
#include "../support/guard_line.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {
namespace {

using test_support::GUARD_LINE;
using test_support::TempDir;

TEST(InjectAuthGuard, PlacesTheLineByTheHeadTags) {
  struct Case {
    const char* name;
    std::string page;
    std::string expected;
  };
  const Case cases[] = {
      {"before the first </head>", "<html><head>\n<title>x</title>\n</head><body></body></html>\n</head>",
       "<html><head>\n<title>x</title>\n" + GUARD_LINE + "</head><body></body></html>\n</head>"},
      // Whatever stands before </head> on its line stays there, followed by the indentation.
      {"after markup on the same line", "<head><title>x</title></head>",
       "<head><title>x</title>" + GUARD_LINE + "</head>"},
      {"after a bare <head> without </head>", "<html><head>\n<title>x</title>",
       "<html><head>\n" + GUARD_LINE + "\n<title>x</title>"},
      {"upper-case HEAD: at the very start", "<!DOCTYPE html>\n<HTML><HEAD></HEAD></HTML>",
       GUARD_LINE + "<!DOCTYPE html>\n<HTML><HEAD></HEAD></HTML>"},
      {"a head tag with attributes and no </head>: at the start", "<head lang=\"id\">\n<p>x</p>",
       GUARD_LINE + "<head lang=\"id\">\n<p>x</p>"},
      {"empty page", "", GUARD_LINE},
  };
  for (const Case& c : cases) {
    auto injected = inject_auth_guard(c.page);
    ASSERT_TRUE(injected.has_value()) << c.name;
    EXPECT_EQ(*injected, c.expected) << c.name;
    // Idempotent: a guarded page is never given a second tag.
    EXPECT_EQ(inject_auth_guard(*injected), std::nullopt) << c.name;
  }
}

TEST(InjectAuthGuard, AnyMentionOfTheScriptCountsAsGuarded) {
  for (const char* page :
       {"<head><!-- js/kvq_auth.js --></head>", "<head><script defer src=\"js/kvq_auth.js\"></script></head>"}) {
    EXPECT_TRUE(is_guarded(page)) << page;
    EXPECT_EQ(inject_auth_guard(page), std::nullopt) << page;
    EXPECT_EQ(strip_auth_guard(page), page) << page;
  }
}

TEST(StripAuthGuard, RestoresInjectedPagesByteForByte) {
  for (const char* page : {"<html>\n<head>\n  <title>x</title>\n</head>\n<body>a</body>\n</html>\n",
                           "<HTML><HEAD></HEAD></HTML>", "<head><title>t</title></head>", "plain text"}) {
    EXPECT_EQ(strip_auth_guard(*inject_auth_guard(page)), page) << page;
  }
  // After a bare <head> the added line feed stays: that page is not restored exactly.
  EXPECT_EQ(strip_auth_guard(*inject_auth_guard("<head><title>x</title>")), "<head>\n<title>x</title>");
}

TEST(StripAuthGuard, BareTags) {
  const std::string tag = "<script src=\"js/kvq_auth.js\"></script>";
  struct Case {
    const char* name;
    std::string page;
    std::string expected;
  };
  const Case cases[] = {
      {"indented with tabs on a line of its own", "<head>\n\t\t" + tag + "\n</head>", "<head>\n</head>"},
      {"at the start of the text after blanks", "  " + tag + "\nrest", "rest"},
      {"after other markup: the tag and the line feed after it go, the blanks stay",
       "<head><meta charset=\"utf-8\"> " + tag + "\n</head>", "<head><meta charset=\"utf-8\"> </head>"},
      {"a carriage return is not taken", "<head>\n" + tag + "\r\n</head>", "<head>\n\r\n</head>"},
      {"every bare tag", tag + "\n" + tag + "\nx", "x"},
      // The guard line is removed first, and then nothing more: the other tag stays.
      {"guard lines before bare tags", "<head>\n" + GUARD_LINE + "<p>" + tag + "</p>\n</head>",
       "<head>\n<p>" + tag + "</p>\n</head>"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_auth_guard(c.page), c.expected) << c.name;
}

TEST(HasHtmlExtension, AnyCaseButNotADotFile) {
  for (const char* name : {"index.html", "Orders.HTML", "a.b.Html", "..html"}) {
    EXPECT_TRUE(has_html_extension(name)) << name;
  }
  for (const char* name : {".html", "notes.htm", "html", "index.html.bak", "index.", "x.xhtml"}) {
    EXPECT_FALSE(has_html_extension(name)) << name;
  }
}

TEST(ListGuardedPages, RegularHtmlFilesDirectlyInTheFolderSorted) {
  TempDir dir;
  const std::string guarded = "<head>" + GUARD_LINE + "</head>";
  dir.write("orders.html", guarded);
  dir.write("Index.HTML", guarded);
  dir.write("login.html", guarded);  // the overlay's own pages are listed too
  dir.write("plain.html", "<head></head>");
  dir.write("notes.htm", guarded);
  dir.write("js/kvq_auth.js", "js/kvq_auth.js");
  dir.write("sub/deep.html", guarded);
  dir.write("bad.html", std::string("\xff\xfe js/kvq_auth.js", 17));  // not UTF-8: not a page
  std::filesystem::create_directory(dir.path() / "folder.html");
  EXPECT_EQ(list_guarded_pages(dir.path()).value(),
            (std::vector<std::string>{"Index.HTML", "login.html", "orders.html"}));
  EXPECT_TRUE(list_guarded_pages(dir.path() / "missing").value().empty());
}

}  // namespace
}  // namespace mivora::overlay
