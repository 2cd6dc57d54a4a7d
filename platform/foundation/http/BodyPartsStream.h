#pragma once
// The input stream of a request made of body parts: the parts one after
// another, each file opened when the stream is made (on the network thread,
// when the task runs) and read only as the body is sent.
#include <gio/gio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/http/URLRequest.h"

namespace pf::http {

// A new stream and its total length, or nullptr (and why) when a file part
// cannot be opened.
GInputStream* newBodyPartsStream(const std::vector<URLRequest::BodyPart>& parts, std::int64_t* length, std::string* why);

}  // namespace pf::http
