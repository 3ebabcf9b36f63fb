// The analyses' output files over the program's safe writer.
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kestrix::analysis {

namespace {

std::string CannotWrite(const std::string& target, const std::string& why) {
    return "Cannot write \"" + target + "\": " + why;
}

} // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)), file_(target_) {
    if (target_.empty()) {
        error_ = "No output file name given.";
        return;
    }
    if (!file_.Problem().empty()) {
        error_ = CannotWrite(target_, file_.Problem());
        return;
    }
    // The stream writes through its own descriptor; the safe writer keeps
    // the temporary file's, which it syncs before the rename.
    const int fd = ::dup(file_.Descriptor());
    stream_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!stream_) {
        error_ = CannotWrite(target_, std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
    }
}

OutputFile::~OutputFile() {
    if (stream_)
        std::fclose(stream_);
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
        const bool failed = std::ferror(stream_) != 0 || std::fflush(stream_) != 0;
        const int err = errno;
        const bool closeFailed = std::fclose(stream_) != 0;
        stream_ = nullptr;
        if (failed || closeFailed)
            return CannotWrite(target_, std::strerror(failed ? err : errno));
    }
    if (const auto problem = file_.Commit())
        return CannotWrite(target_, *problem);
    return std::nullopt;
}

} // namespace kestrix::analysis
