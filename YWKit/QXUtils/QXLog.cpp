#include "YWKit/QXUtils/QXLog.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

#include "foundation/files/Path.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

std::recursive_mutex& lock() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

std::string utf8OrEmpty(const char* s) {
    if (!s) return "";
    std::string v(s);
    return pf::text::isValidUtf8(v) ? v : std::string();
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return "";
    std::vector<char> buf(std::size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    std::string msg(buf.data(), std::size_t(n));
    return pf::text::isValidUtf8(msg) ? msg : std::string();
}

}  // namespace

std::string QXLog::lineFor(const char* file, const char* function, int lineNumber, const std::string& message) {
    return pf::path::lastComponent(utf8OrEmpty(file)) + ":" + std::to_string(lineNumber) + " " +
           utf8OrEmpty(function) + "; " + message;
}

void QXLog::file(const char* file, const char* function, int lineNumber, const char* format, ...) {
    std::lock_guard guard(lock());
    if (!format) return;
    va_list args;
    va_start(args, format);
    try {
        std::string message = vformat(format, args);
        pf::log::write(lineFor(file, function, lineNumber, message));
    } catch (const std::exception& e) {
        try {
            pf::log::write(lineFor(file, function, lineNumber, std::string("Exception:") + e.what()));
        } catch (...) {
        }
    } catch (...) {
    }
    va_end(args);
}

void QXLog::Rfile(const char*, const char*, int, const char*, ...) {}

void QXLog::logDetail(const std::string& message) {
    pf::log::write(std::string("filename: ") + __FILE__ + " line: 18 " + message);
}

}  // namespace yw
