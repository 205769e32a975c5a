#pragma once
// What the two HTTP clients (libcurl on the desktop, the browser's fetch in a web page) check and
// answer alike: which addresses they follow, how a header line reads, the failure answers, and
// handing finished requests to their callbacks.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace pondara::http {

// Only http and https addresses are followed (any case), so a setting can not name a local file.
bool IsWebUrl(const std::string& url);

// "Name: value" as a lower-case name and the value without surrounding blanks; false for a line
// without a colon (a status line, the blank line after the headers).
bool SplitHeaderLine(const std::string& line, std::string& name, std::string& value);

HttpResponse Failure(HttpResponse::Failure failure, std::string error);
HttpResponse TooLarge(size_t maxBytes);
// An answer that came with a status outside 2xx keeps it and says so.
void NoteStatus(HttpResponse& r);

struct Finished {
    HttpClient::Callback done;
    HttpResponse response;
};
// A request for an address that is not http or https is queued to be answered with BadUrl (true,
// and `done` is taken); no transfer starts.
bool RefuseUnlessWebUrl(const std::string& url, HttpClient::Callback& done, std::vector<Finished>& finished);
// Runs the callbacks of everything finished so far; a request a callback starts is answered at a
// later call.
void Answer(std::vector<Finished>& finished);

}  // namespace pondara::http
