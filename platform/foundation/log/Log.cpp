#include "foundation/log/Log.h"

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"
#include "foundation/log/LogRedaction.h"

namespace pf::log {

namespace {

constexpr std::uint16_t kKeptFiles = 7;

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::daily_file_sink_mt> file;
    std::map<std::uint64_t, Sink> sinks;
    std::uint64_t next = 1;
};

State& state() {
    static State* s = new State;  // outlives static destructors that still log
    return *s;
}

std::string logFolder() {
    return path::appendComponent(path::appendComponent(folders::libraryDir(), "Logs"), "Lunvex");
}

spdlog::logger& logger(State& s) {
    if (!s.logger) {
        std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_sink_mt>()};
        std::error_code ec;
        std::string folder = logFolder();
        std::filesystem::create_directories(folder, ec);
        try {
            s.file = std::make_shared<spdlog::sinks::daily_file_sink_mt>(
                path::appendComponent(folder, "lunvex.log"), 0, 0, false, kKeptFiles);
            sinks.push_back(s.file);
        } catch (const spdlog::spdlog_ex&) {
            // No file log where the folder cannot be written; the console still works.
        }
        s.logger = std::make_shared<spdlog::logger>("lunvex", sinks.begin(), sinks.end());
        s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e lunvex[%P:%t] %v");
        s.logger->set_level(spdlog::level::info);
        s.logger->flush_on(spdlog::level::info);
    }
    return *s.logger;
}

}  // namespace

void write(const std::string& raw) {
    // Addresses and credentials never reach the console, the file or a sink.
    const std::string message = redact(raw);
    State& s = state();
    std::map<std::uint64_t, Sink> extra;
    {
        std::lock_guard lock(s.mutex);
        logger(s).info("{}", message);
        extra = s.sinks;
    }
    for (auto& [token, sink] : extra) sink(message);
}

std::string currentFilePath() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    logger(s);
    return s.file ? s.file->filename() : std::string();
}

std::uint64_t addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::uint64_t t = s.next++;
    s.sinks.emplace(t, std::move(sink));
    return t;
}

void removeSink(std::uint64_t token) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(token);
}

}  // namespace pf::log
