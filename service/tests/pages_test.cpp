// The pages and the sign-in cookie; slideshows; which host serves what.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tavlora::test {
namespace {

using PagesTest = ServiceTest;

std::string ShortLinkOf(const std::string& link) {
  std::string cut = link.substr(0, link.rfind('/'));
  cut = cut.substr(0, cut.rfind('/'));
  return link.substr(cut.rfind('/') + 1);
}

TEST_F(PagesTest, ToolbarPicturesPageListsTheIdsInOrder) {
  std::vector<std::string> links;
  for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) {
    // The name doubles as the pixel pattern, so the three pictures differ in content as well as in
    // name.
    RawResponse r = Upload(name, MakeBmp(16, 16, name));
    links.push_back(*XmlText(r.body, "image_link"));
  }
  ModuleForm form;
  // The ids are posted in the order three, one, unknown, which differs from the upload order. The
  // page therefore has to follow the request and not the store.
  form.AddField("id[]", ShortLinkOf(links[2])).AddField("id[]", ShortLinkOf(links[0]));
  form.AddField("id[]", "i/zzzzzzzzzz/gone.jpg");
  RawResponse page = Post("http://tavlora.test/toolbar/pictures.php", form);
  ASSERT_EQ(page.status, 200);
  // rfind with position 0 is a prefix test, which leaves room for a charset after the type.
  EXPECT_EQ(page.Header("content-type").rfind("text/html", 0), 0u);
  auto three = page.body.find(links[2]);
  auto one = page.body.find(links[0]);
  auto missing = page.body.find("not found: i/zzzzzzzzzz/gone.jpg");
  // The positions must be known to exist before they are compared, since npos is the largest value
  // and would satisfy a less-than check.
  ASSERT_NE(three, std::string::npos);
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(missing, std::string::npos);
  EXPECT_LT(three, one);
  EXPECT_LT(one, missing);
  // The second picture was uploaded but not asked for, so it must not leak into the page.
  EXPECT_EQ(page.body.find(links[1]), std::string::npos);
}

TEST_F(PagesTest, SignInCookieOwnsUploadsAndSignOutClearsIt) {
  RawResponse signin = Get("http://reg.tavlora.test/v_images.php?login=alice");
  ASSERT_EQ(signin.status, 200);
  const std::string cookie = signin.Header("set-cookie");
  EXPECT_EQ(cookie, "vazizive_session=alice; Path=/; Domain=.tavlora.test");
  EXPECT_NE(signin.body.find("Signed in as alice"), std::string::npos);

  // The text is pasted into the request as it stands, so it has to bring its own CR LF.
  const std::string as_alice = "Cookie: vazizive_session=alice\r\n";
  // Three uploads as alice, as nobody and as bob, each with its own pixel byte so that they are
  // different pictures. Only the first may show up in alice's list.
  std::string mine = *XmlText(Upload("mine.bmp", MakeBmp(9, 9, "\x01"), as_alice).body, "image_link");
  std::string anonymous = *XmlText(Upload("anon.bmp", MakeBmp(9, 9, "\x02")).body, "image_link");
  std::string bobs = *XmlText(Upload("bobs.bmp", MakeBmp(9, 9, "\x03"), "Cookie: vazizive_session=bob\r\n").body,
                              "image_link");

  RawResponse list = Get("http://reg.tavlora.test/v_images.php", as_alice);
  ASSERT_EQ(list.status, 200);
  EXPECT_NE(list.body.find(mine), std::string::npos);
  EXPECT_EQ(list.body.find(anonymous), std::string::npos);
  EXPECT_EQ(list.body.find(bobs), std::string::npos);

  // Without a cookie the page still answers 200, but it says so and lists nothing of alice's.
  RawResponse nobody = Get("http://reg.tavlora.test/v_images.php");
  EXPECT_EQ(nobody.status, 200);
  EXPECT_NE(nobody.body.find("not signed in"), std::string::npos);
  EXPECT_EQ(nobody.body.find(mine), std::string::npos);

  RawResponse reg = Get("http://reg.tavlora.test/content.php?page=register", as_alice);
  ASSERT_EQ(reg.status, 200);
  EXPECT_EQ(reg.Header("content-type").rfind("text/html", 0), 0u);
  // Clearing means sending the same cookie name with an empty value and Max-Age=0. The Domain has
  // to match the one used at sign-in, because a browser treats a cookie with another domain as a
  // different cookie and would keep the old one.
  EXPECT_EQ(reg.Header("set-cookie").rfind("vazizive_session=; ", 0), 0u);
  EXPECT_NE(reg.Header("set-cookie").find("Max-Age=0"), std::string::npos);
  EXPECT_NE(reg.Header("set-cookie").find("Domain=.tavlora.test"), std::string::npos);

  // The %20 stands for a space, which a login name may not contain.
  EXPECT_EQ(Get("http://reg.tavlora.test/v_images.php?login=bad%20name").status, 400);
  EXPECT_EQ(Get("http://reg.tavlora.test/content.php?page=other").status, 404);
}

TEST_F(PagesTest, BlogPageNamesTheImageOfTheShortLink) {
  std::string link = *XmlText(Upload("sunset.bmp", MakeBmp(9, 9, "\x04")).body, "image_link");
  RawResponse page = Get("http://blog.tavlora.test/blogpost/postblog.php?id=" + ShortLinkOf(link));
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("sunset.bmp"), std::string::npos);
  EXPECT_NE(page.body.find(link), std::string::npos);
  // A well-formed but unknown id and an empty id both give 404, while a request with no id
  // parameter at all gives 400.
  EXPECT_EQ(Get("http://blog.tavlora.test/blogpost/postblog.php?id=i/aaaaaaaaaa/x.jpg").status, 404);
  EXPECT_EQ(Get("http://blog.tavlora.test/blogpost/postblog.php?id=").status, 404);
  EXPECT_EQ(Get("http://blog.tavlora.test/blogpost/postblog.php").status, 400);
}

// Walks through the slideshow in its required order: index.php hands out an id and a key,
// import.php fills the show using both, and view.php then displays it. The steps after creation go
// to the server named in the id.
TEST_F(PagesTest, SlideshowIsCreatedThenImportedAndShownOnItsServer) {
  std::string link1 = *XmlText(Upload("s1.bmp", MakeBmp(9, 9, "\x05")).body, "image_link");
  std::string link2 = *XmlText(Upload("s2.bmp", MakeBmp(9, 9, "\x06")).body, "image_link");
  ModuleForm create;
  create.AddField("xml", "yes");
  RawResponse created = Post("http://www.tavlora.test/slideshow/index.php", create);
  ASSERT_EQ(created.status, 200);
  auto id = XmlText(created.body, "id");
  auto key = XmlText(created.body, "auth_key");
  ASSERT_TRUE(id && key) << created.body;
  // The id starts with its server, so everything before the first slash is the host name to talk
  // to; for "img2/abc" that is "img2".
  const std::string server = id->substr(0, id->find('/'));
  ASSERT_EQ(server.rfind("img", 0), 0u);
  // Something must follow the slash, or the id would name a server but no show.
  ASSERT_GT(id->size(), server.size() + 1);

  // Builds the same import each time except for the key, so the 403 further down can only come
  // from the key. The second picture is listed first to tell the order asked for from the upload
  // order.
  auto import_form = [&](const std::string& auth_key) {
    ModuleForm form;
    form.AddField("url[]", ShortLinkOf(link2)).AddField("url[]", ShortLinkOf(link1));
    form.AddField("public", "yes").AddField("finalize", "yes").AddField("optsize", "640x480");
    form.AddField("fadein", "trans2").AddField("background", "#FFFFFF");
    form.AddField("id", *id).AddField("auth_key", auth_key).AddField("create", "yes");
    return form;
  };
  const std::string import_url = "http://" + server + ".tavlora.test/slideshow/import.php";
  const std::string view_url = "http://" + server + ".tavlora.test/slideshow/view.php?id=" + *id;
  EXPECT_EQ(Get(view_url).status, 404) << "nothing to show before the import";
  RawResponse page = Post(import_url, import_form(*key));
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_NE(page.body.find(*id), std::string::npos);
  EXPECT_NE(page.body.find("640x480"), std::string::npos);
  EXPECT_NE(page.body.find("trans2"), std::string::npos);
  auto second = page.body.find(link2);
  auto first = page.body.find(link1);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(second, first);

  RawResponse view = Get(view_url);
  ASSERT_EQ(view.status, 200);
  EXPECT_LT(view.body.find(link2), view.body.find(link1));
  EXPECT_NE(view.body.find("#FFFFFF"), std::string::npos);

  // The show exists and the rest of the form is unchanged, so a wrong key is refused with 403 and
  // not hidden behind a 404.
  EXPECT_EQ(Post(import_url, import_form("wrong")).status, 403);
  // Picks any image host other than the show's own: img2 when that is img1, otherwise img1.
  const std::string other = server == "img1" ? "img2" : "img1";
  EXPECT_EQ(Get("http://" + other + ".tavlora.test/slideshow/view.php?id=" + *id).status, 404);
  EXPECT_EQ(Get("http://" + server + ".tavlora.test/slideshow/view.php?id=" + server + "/nosuchshow").status, 404);
  // Even the right key does not help on another server, because the show is not found there.
  EXPECT_EQ(Post("http://" + other + ".tavlora.test/slideshow/import.php", import_form(*key)).status, 404);
  ModuleForm no_xml;
  no_xml.AddField("xml", "no");
  EXPECT_EQ(Post("http://www.tavlora.test/slideshow/index.php", no_xml).status, 400);
  ModuleForm second_show;
  second_show.AddField("xml", "yes");
  EXPECT_NE(XmlText(Post("http://www.tavlora.test/slideshow/index.php", second_show).body, "id"), id);
}

TEST_F(PagesTest, EachEndpointAnswersOnlyOnItsKindOfHost) {
  struct Case {
    std::string url;
    int status;
  };
  // The same path answers or gives 404 depending on the host. Hosts outside the service domain get
  // 502, including the last one, where the service domain is only the beginning of a longer name.
  const std::vector<Case> cases = {
      {"http://reg.tavlora.test/v_images.php", 200},
      {"http://www.tavlora.test/v_images.php", 404},
      {"http://blog.tavlora.test/content.php?page=register", 404},
      {"http://reg.tavlora.test/content.php?page=register", 200},
      {"http://www.tavlora.test/blogpost/postblog.php?id=a/b/c", 404},
      {"http://tavlora.test/", 200},
      {"http://www.tavlora.test/", 200},
      {"http://tavlora.test/no/such/page", 404},
      {"http://www.example.com/", 502},
      {"http://tavlora.test.example.com/v_images.php", 502},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.url).status, c.status) << c.url;
  std::string link = *XmlText(Upload("h.bmp", MakeBmp(9, 9, "\x07")).body, "image_link");
  std::string host = link.substr(7, link.find('.') - 7);
  std::string other = host == "img1" ? "img2" : "img1";
  EXPECT_EQ(Get(link).status, 200);
  // The rest of the link, from the dot on, is put behind another image host; a picture is served
  // only by the host in its link.
  EXPECT_EQ(Get("http://" + other + link.substr(7 + host.size())).status, 404);
  EXPECT_EQ(Get(link + "x").status, 404);
  ModuleForm form;
  form.AddField("xml", "yes").AddFile("fileupload", "a.bmp", "image/bmp", MakeBmp(4, 4, "\x01"));
  // The form is a valid upload, so the 404 is due to the host alone.
  EXPECT_EQ(Post("http://reg.tavlora.test/", form).status, 404);
}

// Runs the service with any_host set, which lifts the binding of pages to kinds of hosts but not
// the limit to the service's own domain.
class AnyHostTest : public ServiceTest {
  void Configure(Settings& s) override { s.any_host = true; }
};

TEST_F(AnyHostTest, EveryServiceHostServesEveryPageButForeignHostsStillNot) {
  EXPECT_EQ(Get("http://www.tavlora.test/v_images.php").status, 200);
  EXPECT_EQ(Get("http://img3.tavlora.test/content.php?page=register").status, 200);
  EXPECT_EQ(Get("http://www.example.com/v_images.php").status, 502);
}

}  // namespace
}  // namespace tavlora::test
