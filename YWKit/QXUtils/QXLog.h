#pragma once
// QXLog: formatted log lines "<file>:<line> <function>; <message>" under one
// process-wide recursive lock (a log call made while logging proceeds).
#include <string>

namespace yw {

class QXLog {
public:
    // printf-style format; a null format logs nothing.
    static void file(const char* file, const char* function, int lineNumber, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The silent twin callers switch to: does nothing.
    static void Rfile(const char* file, const char* function, int lineNumber, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void logDetail(const std::string& message);

    // The line as file:function:lineNumber:format: writes it.
    static std::string lineFor(const char* file, const char* function, int lineNumber, const std::string& message);
};

}  // namespace yw
