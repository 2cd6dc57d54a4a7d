// Defaults for the sanitizer runtimes, linked into every test and fuzz
// program (the runtimes ask for these functions at start-up).
//
// ThreadSanitizer: GLib, GIO, Pango, fontconfig and libsoup are not instrumented, so it cannot
// see their own locks and one-time set-ups, and their calls into the C
// library (malloc, strlen, write) look unordered. "called_from_lib" stops it
// watching those calls made inside them; it never names a whole library in a
// race suppression, so a race of our code — a main-queue block against a
// worker thread included — is still reported (tests/support/TsanRaceProbe.cpp
// proves it in every run). The race suppressions name single functions.

extern "C" {

const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsoup-3.0.so.0\n"
           // The font stack: Pango and fontconfig lock and unlock mutexes that
           // GLib made and locked (unseen, above).
           "called_from_lib:libpango-1.0.so.0\n"
           "called_from_lib:libpangoft2-1.0.so.0\n"
           "called_from_lib:libpangocairo-1.0.so.0\n"
           "called_from_lib:libfontconfig.so.1\n"
           // libstdc++ counts the owners of exception objects and their
           // messages with atomics of its own, uninstrumented.
           "race:std::runtime_error::~runtime_error\n"
           "race:std::__exception_ptr::exception_ptr::_M_release\n"
           // SQLite's allocator takes its own leaf mutex inside its others.
           "deadlock:sqlite3Malloc\n"
           "deadlock:sqlite3_free\n";
}

const char* __tsan_default_options() { return "halt_on_error=1 second_deadlock_stack=1 report_signal_unsafe=0"; }

// The platform library is static and linked into each kit library and the
// program, so its globals exist once per module (the loader binds every use
// to one of them). Same-sized duplicates are that; a size mismatch is still a
// reported violation.
const char* __asan_default_options() {
    return "detect_leaks=1 strict_string_checks=1 check_initialization_order=1 detect_odr_violation=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1 halt_on_error=1"; }

// Memory that GLib, GTK, fontconfig and WebKit keep for the life of the
// process (type registrations, caches) is not ours to free.
const char* __lsan_default_suppressions() {
    return "leak:g_type_register_static\n"
           "leak:g_type_register_dynamic\n"
           "leak:g_type_add_interface_static\n"
           "leak:FcConfigParseAndLoad\n"
           "leak:FcFontRenderPrepare\n"
           "leak:FcPatternDuplicate\n"
           "leak:libfontconfig.so\n"
           "leak:gtk_init\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libjavascriptcoregtk-6.0.so\n"
           "leak:libwebkitgtk-6.0.so\n"
           "leak:_dl_init\n";
}

}  // extern "C"
