#pragma once
// The time the sqlite3 shell takes for one statement on a database file (best
// of five runs, from its own timer): the peer a benchmark of our SQL is
// measured against. -1 when the shell cannot be run.
#include <cstdio>
#include <fstream>
#include <string>

namespace bench_support {

inline double sqliteShellMs(const std::string& db, const std::string& sql) {
    const std::string file = db + ".bench.sql";
    {
        std::ofstream out(file);
        for (int i = 0; i < 5; ++i) out << sql << "\n";
    }
    const std::string cmd = "sqlite3 -cmd '.timer on' '" + db + "' < '" + file + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char line[512];
    double ms = -1;
    while (fgets(line, sizeof line, p)) {
        double real = 0;
        if (std::sscanf(line, "Run Time: real %lf", &real) == 1 && (ms < 0 || real * 1000 < ms)) ms = real * 1000;
    }
    pclose(p);
    std::remove(file.c_str());
    return ms;
}

}  // namespace bench_support
