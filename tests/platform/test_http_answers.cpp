// The checks both HTTP clients share: which addresses are followed and how header lines read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http_answers.h"

namespace pondara {
namespace {

TEST(HttpAnswers, OnlyHttpAndHttpsAddressesAreFollowed) {
    struct Case {
        const char* url;
        bool followed;
    } cases[] = {
        {"http://127.0.0.1:8080/c.json", true},
        {"HTTPS://example.org/", true},
        {"https://", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/", false},
        {"httpx://example.org", false},
        {" http://example.org", false},
        {"", false},
        {"http:/one-slash", false},
    };
    for (const Case& c : cases) EXPECT_EQ(http::IsWebUrl(c.url), c.followed) << "'" << c.url << "'";
}

// A true result means refused: the callback and a BadUrl response sit in the list until Answer
// runs them. On false nothing is queued and the callback stays with the caller, who still needs it
// for the real request.
TEST(HttpAnswers, ARequestForAnotherAddressIsQueuedAsBadUrlAndAWebOneIsLeftToRun) {
    std::vector<http::Finished> finished;
    int calls = 0;
    HttpClient::Callback done = [&](const HttpResponse&) { ++calls; };
    EXPECT_FALSE(http::RefuseUnlessWebUrl("https://example.org/c.json", done, finished));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(done) << "a request that runs keeps its callback";
    EXPECT_TRUE(http::RefuseUnlessWebUrl("file:///etc/passwd", done, finished));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].response.failure, HttpResponse::Failure::BadUrl);
    EXPECT_EQ(calls, 0) << "answered later, not from inside the request";
    http::Answer(finished);
    EXPECT_EQ(calls, 1);
}

TEST(HttpAnswers, HeaderLinesGiveALowerCaseNameAndATrimmedValue) {
    struct Case {
        const char* line;
        bool header;
        const char* name;
        const char* value;
    } cases[] = {
        {"Content-Type: application/json\r\n", true, "content-type", "application/json"},
        {"X-Empty:   \r\n", true, "x-empty", ""},
        {"ETag:\t\"abc\" \t\r\n", true, "etag", "\"abc\""},
        {"Location: http://a/b:c\r\n", true, "location", "http://a/b:c"},  // the first colon splits
        {"HTTP/1.1 200 OK\r\n", false, "", ""},
        {"\r\n", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string name, value;
        EXPECT_EQ(http::SplitHeaderLine(c.line, name, value), c.header) << c.line;
        // What name and value hold after a line that is no header is not checked here, so callers
        // should not rely on it.
        if (c.header) {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

// Two rounds are played. The first answers the response that was too large, passes over the null
// callback and leaves the one entry queued meanwhile; the second answers that one as "later".
// Since a callback may push into the very list being answered, Answer can not simply walk that
// vector, whose storage may move under it.
TEST(HttpAnswers, FinishedRequestsAreAnsweredOnceAndOnesStartedMeanwhileWait) {
    std::vector<http::Finished> finished;
    std::vector<std::string> answered;
    finished.push_back({[&](const HttpResponse& r) {
                            answered.push_back(r.error);
                            // A callback that queues another answer: it waits for the next round.
                            finished.push_back({[&](const HttpResponse& again) { answered.push_back(again.error); },
                                                http::Failure(HttpResponse::Failure::Cancelled, "later")});
                        },
                        http::TooLarge(10)});
    finished.push_back({nullptr, http::Failure(HttpResponse::Failure::Timeout, "no one listens")});
    http::Answer(finished);
    EXPECT_EQ(answered, std::vector<std::string>{"answer larger than 10 bytes"});
    ASSERT_EQ(finished.size(), 1u);
    http::Answer(finished);
    EXPECT_EQ(answered, (std::vector<std::string>{"answer larger than 10 bytes", "later"}));
    EXPECT_TRUE(finished.empty());
}

}  // namespace
}  // namespace pondara
