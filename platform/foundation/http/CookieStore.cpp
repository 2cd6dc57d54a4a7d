#include "foundation/http/CookieStore.h"

#include <libsoup/soup.h>

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"

namespace pf::http {

namespace cookie_store_detail {

// Whether an existing file opens as an intact SQLite database.
bool readableDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        const unsigned char* answer = ok ? sqlite3_column_text(st, 0) : nullptr;
        ok = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

void moveAside(const std::string& path) {
    std::string aside = path + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (g_rename(path.c_str(), aside.c_str()) == 0) {
        pf::log::write("cookie store could not be opened; moved aside to " + aside + ", starting a new one");
    } else {
        g_remove(path.c_str());
        pf::log::write("cookie store could not be opened; removed it, starting a new one");
    }
    // A journal left beside the old file belongs to it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string side = path + suffix;
        if (g_file_test(side.c_str(), G_FILE_TEST_EXISTS)) g_rename(side.c_str(), (aside + suffix).c_str());
    }
}

SoupCookieJar* openJar() {
    std::string path = cookieStorePath();
    g_mkdir_with_parents(folders::libraryDir().c_str(), 0700);
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS) && !readableDatabase(path)) moveAside(path);
    // Made before SQLite sees it, so it is never readable by others (SQLite
    // gives its journal the same mode).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        fchmod(fd, 0600);
        ::close(fd);
    } else {
        pf::log::write("cookie store file cannot be made; cookies are kept in memory only");
        SoupCookieJar* jar = soup_cookie_jar_new();
        soup_cookie_jar_set_accept_policy(jar, SOUP_COOKIE_JAR_ACCEPT_ALWAYS);
        return jar;
    }
    SoupCookieJar* jar = soup_cookie_jar_db_new(path.c_str(), FALSE);
    soup_cookie_jar_set_accept_policy(jar, SOUP_COOKIE_JAR_ACCEPT_ALWAYS);
    return jar;
}

}  // namespace cookie_store_detail

std::string cookieStorePath() { return folders::libraryDir() + "/Cookies.sqlite"; }

SoupCookieJar* sharedCookieJar() {
    // Kept for the life of the process, like the other process-wide objects.
    static SoupCookieJar* jar = cookie_store_detail::openJar();
    return jar;
}

}  // namespace pf::http
