// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The build refuses a web page's address that the program could not open as
// the maker's home page. The check is cmake/KramelitHomepage.cmake, run here
// in script mode as the configure step runs it; every address it takes must
// be one that QUrl, which the program opens it with, takes too.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QUrl>

#include <ostream>
#include <string>

namespace {

struct Row {
  std::string address;
  bool taken;
};

void PrintTo(const Row& row, std::ostream* out) { *out << '"' << row.address << '"'; }

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

const Row kRows[] = {
    {"https://example.org/", true},
    {"http://example.org/", true},
    {"https://school.example.net/", true},
    {"https://EXAMPLE.org/", true},
    {"https://x-y.example/", true},
    {"https://xn--e1afmkfd.xn--p1ai/", true},  // a Russian name, written as DNS carries it
    {"http://localhost/", true},
    {"https://" + Repeat('a', 63) + ".example/", true},
    {"https://" + Repeat('a', 63) + "." + Repeat('b', 63) + "." + Repeat('c', 63) + "." +
         Repeat('d', 61) + "/",
     true},  // 253 characters
    {"", false},
    {"example.org/", false},
    {"https://example.org", false},
    {"https://example.org/page", false},
    {"https://example.org/?q=1", false},
    {"https://example.org/#top", false},
    {"ftp://example.org/", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)//", false},
    {"https://user@example.org/", false},
    {"https://example.org:8080/", false},
    {"https://exa mple.org/", false},
    {"https://пример.рф/", false},
    {"https://-a.example/", false},
    {"https://a-.example/", false},
    {"https://a..example/", false},
    {"https://.example/", false},
    {"https://example.org./", false},
    {"https://" + Repeat('a', 64) + ".example/", false},
    {"https://" + Repeat('a', 63) + "." + Repeat('b', 63) + "." + Repeat('c', 63) + "." +
         Repeat('d', 62) + "/",
     false},  // 254 characters
};

class HomepageCheck : public testing::TestWithParam<Row> {};

TEST_P(HomepageCheck, TakesOnlyARootAddressQUrlOpens) {
  const Row& row = GetParam();
  QProcess cmake;
  cmake.start(QStringLiteral(KRAMELIT_CMAKE),
              {QStringLiteral("-DADDRESS=") + QString::fromStdString(row.address),
               QStringLiteral("-P"), QStringLiteral(KRAMELIT_HOMEPAGE_CHECK)});
  ASSERT_TRUE(cmake.waitForFinished(30000));
  const std::string output = cmake.readAllStandardError().toStdString();
  ASSERT_EQ(cmake.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cmake.exitCode() == 0, row.taken) << output;
  if (!row.taken) {
    EXPECT_NE(output.find(row.address + "'"), std::string::npos) << output;
    return;
  }
  const QUrl url(QString::fromStdString(row.address), QUrl::StrictMode);
  ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
  EXPECT_FALSE(url.host().isEmpty());
  EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https");
  EXPECT_EQ(url.path(), QStringLiteral("/"));
  EXPECT_TRUE(url.query().isEmpty() && url.fragment().isEmpty() && url.port() == -1);
}

INSTANTIATE_TEST_SUITE_P(Addresses, HomepageCheck, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           return std::to_string(info.index) +
                                  (info.param.taken ? "_taken" : "_refused");
                         });

}  // namespace
