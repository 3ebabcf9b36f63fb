#include "OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrix::analysis {

namespace {

std::string Why(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

} // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    const std::filesystem::path p(target_);
    if (target_.empty() || p.filename().empty()) {
        error_ = "No output file name given.";
        return;
    }
    std::string pattern = (p.parent_path() / ("." + p.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error_ = Why("Cannot write", target_, errno);
        return;
    }
    temp_ = pattern;
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        error_ = Why("Cannot write", target_, errno);
        ::close(fd);
    }
}

OutputFile::~OutputFile() {
    if (stream_)
        std::fclose(stream_);
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

void OutputFile::ReleaseStream() {
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
}

std::optional<std::string> OutputFile::Commit() {
    if (error_)
        return error_;
    if (stream_) {
        const bool failed = std::ferror(stream_) != 0 || std::fflush(stream_) != 0 ||
                            ::fsync(::fileno(stream_)) != 0;
        const int err = errno;
        const bool closeFailed = std::fclose(stream_) != 0;
        stream_ = nullptr;
        if (failed || closeFailed)
            return Why("Cannot write", target_, failed ? err : errno);
    }
    // mkstemp makes the file private; the result gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0666 & ~mask);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        return Why("Cannot replace", target_, errno);
    committed_ = true;
    return std::nullopt;
}

} // namespace kestrix::analysis
